#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A text together with its code points case-folded one by one, and the byte offset where each
// begins, so that a match among the folded code points maps back to the text's bytes. The text
// is folded once; replacing keeps the folded form up to date without folding again.
class FoldedText {
public:
    explicit FoldedText(std::string_view text);

    const std::string& text() const { return text_; }

    // Replaces every occurrence of the part, matched code point by code point without regard to
    // case and without normalisation, by the replacement, left to right. The part must not be
    // empty.
    void replaceAll(const FoldedText& part, const FoldedText& replacement);

private:
    FoldedText() = default;
    // Appends the other text's code points [from, to).
    void append(const FoldedText& other, size_t from, size_t to);

    std::string text_;
    std::u32string folded_;
    std::vector<size_t> offsets_;  // one per code point, and the text's length last
};
