// The sites' Chinese decoding over any bytes, and the percent-escaping of any text. A decoded
// text is UTF-8, and escaping it and reading the escapes back gives the same text again.
#include "FuzzCheck.h"
#include "trv/HostStringServices.h"

#include <string>
#include <string_view>

namespace {

using fuzz::require;

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes behind an escaped text; checks that it holds nothing but unreserved characters and
// upper-case escapes.
std::string unescaped(std::string_view escaped) {
    std::string bytes;
    for (size_t at = 0; at < escaped.size(); ++at) {
        if (isUnreserved(escaped[at])) {
            bytes += escaped[at];
            continue;
        }
        require(escaped[at] == '%' && at + 2 < escaped.size(), "only escapes besides unreserved characters");
        const int high = hexValue(escaped[at + 1]);
        const int low = hexValue(escaped[at + 2]);
        require(high >= 0 && low >= 0, "an escape is two upper-case hex digits");
        bytes += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto decoded = quillo::stringWithChineseEncoding(bytes);
    if (decoded) {
        require(fuzz::isUTF8(*decoded), "decoded text is UTF-8");
        const std::string escaped = quillo::stringByAddingPercentEscapesUsingChineseEncoding(*decoded);
        const auto again = quillo::stringWithChineseEncoding(unescaped(escaped));
        require(decoded->empty() || (again && *again == *decoded), "escaping keeps the text");
    }
    // The same bytes taken as a text of the host's, however ill-formed.
    unescaped(quillo::stringByAddingPercentEscapesUsingChineseEncoding(bytes));
    return 0;
}
