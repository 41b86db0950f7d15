#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Bytes read from the network as UTF-8 text: by the named charset when ICU knows it (none
// when the bytes are not valid in it), else as UTF-8 when they are valid UTF-8, else as
// ISO-8859-1, which every byte sequence is.
std::optional<std::string> decodeText(std::string_view bytes, const std::optional<std::string>& charset);

}  // namespace platform
