#pragma once

#include <optional>
#include <string>

namespace platform {

// The current (effective) user's entry in the user database.
struct UserAccount {
    std::string name;
    std::string home;
};

// The entry, or none when the database has none for the user.
std::optional<UserAccount> currentUserAccount();

// The user's home folder: HOME, else the user database's; empty when neither tells one.
std::string homeFolder();

}  // namespace platform
