#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// A forward cursor over a text that the caller keeps alive. Nothing is skipped implicitly
// (white space counts like any other character) and markers are matched without regard to
// ASCII letter case.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Fails, leaving the cursor, at the end or when the text at the cursor begins with the
    // marker; otherwise moves to the next occurrence of the marker, or to the end, and succeeds.
    bool skipTo(std::string_view marker);

    // Moves past the marker when the text at the cursor begins with it.
    bool take(std::string_view marker);

    // Like skipTo, and on success yields the text passed over (never empty).
    std::optional<std::string_view> captureUpTo(std::string_view marker);

    size_t position() const { return position_; }
    // Places the cursor, at most at the end of the text.
    void setPosition(size_t position) { position_ = position < text_.size() ? position : text_.size(); }
    bool isAtEnd() const { return position_ == text_.size(); }
    std::string_view remaining() const { return text_.substr(position_); }

private:
    bool beginsWith(size_t at, std::string_view marker) const;
    size_t find(std::string_view marker, size_t from) const;

    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace platform
