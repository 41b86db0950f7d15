/*
 * Names the current user from the account database, else from LOGNAME or USER, and as "user" when
 * none gives a non-empty name.
 */
#include "platform/system/UserName.h"

#include "platform/system/UserAccount.h"

#include <cstdlib>

namespace platform {

std::string currentUserName() {
    if (const auto account = currentUserAccount(); account && !account->name.empty()) return account->name;
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') return name;
    }
    return "user";
}

}  // namespace platform
