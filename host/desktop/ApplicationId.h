#pragma once

namespace quillo::desktop {

// The desktop application's reverse-DNS id (the build's QUILLO_APPLICATION_ID): the D-Bus name
// one running window owns, and the name the .desktop file, the icon and the window class share.
inline constexpr char applicationId[] = QUILLO_APPLICATION_ID;

}  // namespace quillo::desktop
