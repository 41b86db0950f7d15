#include "platform/text/Scanner.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isLetter(char c) { return lowered(c) >= 'a' && lowered(c) <= 'z'; }

// Where the byte occurs first in [from, end), or end.
const char* next(const char* from, const char* end, char byte) {
    const void* hit = std::memchr(from, byte, static_cast<size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
}

// Where either byte occurs first in [from, end), or end. Read in blocks, so that a byte that
// occurs seldom (one case of a letter) does not make every search read to the end.
const char* nextOfEither(const char* from, const char* end, char one, char other) {
    if (one == other) return next(from, end, one);
    constexpr size_t block = 256;
    while (from < end) {
        const char* blockEnd = from + std::min<size_t>(block, static_cast<size_t>(end - from));
        const char* hit = std::min(next(from, blockEnd, one), next(from, blockEnd, other));
        if (hit != blockEnd) return hit;
        from = blockEnd;
    }
    return end;
}

}  // namespace

// Byte for byte first: a marker written in the text's case (and every marker without letters)
// needs no case folding.
bool Scanner::beginsWith(size_t at, std::string_view marker) const {
    if (text_.size() - at < marker.size()) return false;
    const char* here = text_.data() + at;
    if (marker.size() == 1) return lowered(*here) == lowered(marker.front());  // most LRC and HTML markers
    if (std::memcmp(here, marker.data(), marker.size()) == 0) return true;
    for (size_t i = 0; i < marker.size(); ++i) {
        if (lowered(here[i]) != lowered(marker[i])) return false;
    }
    return true;
}

// The position of the next occurrence of the marker at or after `from`, or the end. Candidates
// are found by the marker's first byte, in both cases for a letter, so the cost is linear in the
// text for a given marker.
size_t Scanner::find(std::string_view marker, size_t from) const {
    if (text_.size() - std::min(from, text_.size()) < marker.size()) return text_.size();
    const char* data = text_.data();
    const char* last = data + (text_.size() - marker.size()) + 1;  // candidates lie before it
    const char first = lowered(marker.front());
    const char other = isLetter(first) ? static_cast<char>(first - 'a' + 'A') : first;
    for (const char* candidate = data + from; (candidate = nextOfEither(candidate, last, first, other)) != last;
         ++candidate) {
        const auto at = static_cast<size_t>(candidate - data);
        if (beginsWith(at, marker)) return at;
    }
    return text_.size();
}

bool Scanner::skipTo(std::string_view marker) {
    if (isAtEnd() || beginsWith(position_, marker)) return false;
    position_ = find(marker, position_ + 1);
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
