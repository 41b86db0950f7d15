#include "platform/text/Scanner.h"

#include <cstring>

namespace platform {
namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isLetter(char c) { return lowered(c) >= 'a' && lowered(c) <= 'z'; }

}  // namespace

bool Scanner::beginsWith(size_t at, std::string_view marker) const {
    if (text_.size() - at < marker.size()) return false;
    for (size_t i = 0; i < marker.size(); ++i) {
        if (lowered(text_[at + i]) != lowered(marker[i])) return false;
    }
    return true;
}

// The position of the next occurrence of the marker at or after the cursor, or the end. Each
// candidate is found by its first character (memchr when that is no letter), so the cost is
// linear in the text for a given marker.
size_t Scanner::find(std::string_view marker) const {
    const char first = lowered(marker.front());
    const char* data = text_.data();
    size_t at = position_;
    while (text_.size() - at >= marker.size()) {
        if (isLetter(first)) {
            if (lowered(data[at]) != first) {
                ++at;
                continue;
            }
        } else {
            const void* hit = std::memchr(data + at, first, text_.size() - at);
            if (hit == nullptr) break;
            at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        }
        if (beginsWith(at, marker)) return at;
        ++at;
    }
    return text_.size();
}

bool Scanner::skipTo(std::string_view marker) {
    if (isAtEnd() || beginsWith(position_, marker)) return false;
    position_ = find(marker);
    return true;
}

bool Scanner::take(std::string_view marker) {
    if (!beginsWith(position_, marker)) return false;
    position_ += marker.size();
    return true;
}

std::optional<std::string_view> Scanner::captureUpTo(std::string_view marker) {
    const size_t start = position_;
    if (!skipTo(marker)) return std::nullopt;
    return text_.substr(start, position_ - start);
}

}  // namespace platform
