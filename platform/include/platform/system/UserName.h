#pragma once

#include <string>

namespace platform {

// The login name of the current (effective) user; LOGNAME or USER when the user database has
// none, else "user".
std::string currentUserName();

}  // namespace platform
