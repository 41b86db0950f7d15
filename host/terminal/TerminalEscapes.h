#pragma once

#include <string_view>

// The escape sequences the host writes to a terminal, all of them; ECMA-48 names in brackets.
namespace quillo::escapes {

constexpr std::string_view eraseLine = "\x1b[2K";             // [EL 2]
constexpr std::string_view lineUp = "\x1b[1A";                // [CUU 1]
constexpr std::string_view lineDown = "\x1b[1B";              // [CUD 1]
constexpr std::string_view highlighted = "\x1b[1;7m";         // [SGR 1;7] bold, reverse video
constexpr std::string_view dimmed = "\x1b[2m";                // [SGR 2] faint
constexpr std::string_view plain = "\x1b[0m";                 // [SGR 0] every attribute reset
constexpr std::string_view hideCursor = "\x1b[?25l";          // [DECTCEM off]
constexpr std::string_view showCursor = "\x1b[?25h";          // [DECTCEM on]

}  // namespace quillo::escapes
