/*
 * Replaces parts of a text regardless of case while the rest keeps its original bytes. The
 * constructor folds each code point to exactly one and notes its byte offset; replaceAll searches
 * the folded form, and append copies the same range of text, folded form and offsets. The three
 * members must stay in step, or a match would map to the wrong bytes.
 */
#include "FoldedText.h"

#include "platform/text/CJK.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <functional>

namespace {

// Simple folding gives one code point for one, which the offsets depend on: "ß" stays "ß" and does
// not become "ss". ASCII takes the short way without ICU.
char32_t foldedCodePoint(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace

FoldedText::FoldedText(std::string_view text) : text_(text) {
    folded_.reserve(text.size());
    offsets_.reserve(text.size() + 1);
    platform::forEachCodePoint(text, [&](char32_t c, size_t begin, size_t) {
        folded_.push_back(foldedCodePoint(c));
        offsets_.push_back(begin);
    });
    offsets_.push_back(text.size());
}

void FoldedText::replaceAll(const FoldedText& part, const FoldedText& replacement) {
    const std::boyer_moore_horspool_searcher searcher(part.folded_.begin(), part.folded_.end());
    auto hit = std::search(folded_.begin(), folded_.end(), searcher);
    if (hit == folded_.end()) return;
    // Starts without the closing offset, which goes in only after the last append; earlier it
    // would be counted as a code point.
    FoldedText result;
    result.text_.reserve(text_.size());
    size_t copied = 0;  // code points already in the result
    while (hit != folded_.end()) {
        const auto match = static_cast<size_t>(hit - folded_.begin());
        result.append(*this, copied, match);
        result.append(replacement, 0, replacement.folded_.size());
        copied = match + part.folded_.size();
        // Resumes after the match, so matches never overlap and inserted text is not searched
        // again: "aa" is found once in "aaa".
        hit = std::search(hit + static_cast<std::ptrdiff_t>(part.folded_.size()), folded_.end(), searcher);
    }
    result.append(*this, copied, folded_.size());
    result.offsets_.push_back(result.text_.size());
    *this = std::move(result);
}

void FoldedText::append(const FoldedText& other, size_t from, size_t to) {
    // May wrap below zero, which unsigned addition undoes: with 2 bytes here and a range starting
    // at byte 5, the offset 5 becomes 2.
    const size_t shift = text_.size() - other.offsets_[from];
    text_.append(other.text_, other.offsets_[from], other.offsets_[to] - other.offsets_[from]);
    folded_.append(other.folded_, from, to - from);
    for (size_t at = from; at < to; ++at) offsets_.push_back(other.offsets_[at] + shift);
}
