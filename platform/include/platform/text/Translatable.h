#pragma once

namespace platform {

// Marks a text kept in a table for the host's catalogs (xgettext's keyword N_); the host
// translates it where it shows it.
constexpr const char* N_(const char* source) { return source; }

}  // namespace platform
