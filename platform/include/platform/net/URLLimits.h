#pragma once

#include <cstddef>

namespace platform {

// A response body larger than this ends the load as a failure.
inline constexpr std::size_t URLMaximumBodySize = 32 * 1024 * 1024;

// Redirects followed in one load; one more ends it as a failure.
inline constexpr long URLMaximumRedirects = 16;

}  // namespace platform
