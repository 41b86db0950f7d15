#pragma once

#include "desktop/WindowSession.h"

#include <glib.h>

namespace quillo::desktop {

// What one start of `quillo window` asks of the application: a window with these options in
// the place of the last one, a new window beside the others, or the last one raised as it is.
// Sent to the running application as a GVariant dictionary.
struct WindowRequest {
    WindowSession::Options options;  // a lyrics file given by an absolute path
    bool newWindow = false;
    bool raise = false;  // nothing but a window was asked for

    // A new floating a{sv} of the request.
    GVariant* toVariant() const;
    // The request a dictionary made by toVariant() holds; what it lacks keeps its default.
    static WindowRequest fromVariant(GVariant* dictionary);
};

}  // namespace quillo::desktop
