#pragma once

#include <string>
#include <string_view>

namespace quillo {

// The UTF-8 text as GB18030 bytes (ill-formed UTF-8 becomes U+FFFD first).
std::string encodeChinese(std::string_view utf8);

}  // namespace quillo
