#include "ChineseEncoding.h"
#include "trv/HostStringServices.h"

namespace quillo {
namespace {

// RFC 3986's unreserved characters, the only ones a form field may carry as they stand.
bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string stringByAddingPercentEscapesUsingChineseEncoding(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char byte : encodeChinese(text)) {
        if (isUnreserved(byte)) {
            escaped += static_cast<char>(byte);
        } else {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace quillo
