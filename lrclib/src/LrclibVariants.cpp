/*
 * Derives simpler names in three steps, each working on the result of the one before, so the cuts
 * add up. The public helpers make one cut each; of() chains them and then filters out what would
 * be useless or tried twice.
 */
#include "LrclibVariants.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 3> kFeaturedWords = {"feat.", "ft.", "featuring"};

std::string trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Where the featured part begins: a featured word after a space, "(" or "["; "with" only in
// brackets, since titles such as "Stay With Me" hold it.
size_t featuredStart(const std::string& text) {
    // Lower-casing goes byte by byte and keeps the length, so an offset found in the copy is valid
    // in the original.
    const std::string lower = lowerAscii(text);
    size_t start = std::string::npos;
    const auto mark = [&](std::string_view before, std::string_view word) {
        // A miss gives npos, the largest size_t, so it never beats a real position. The space
        // after the word is required, and start is the space before it or its bracket.
        start = std::min(start, lower.find(std::string(before) + std::string(word) + " "));
    };
    for (std::string_view word : kFeaturedWords) {
        for (std::string_view before : {" ", " (", " ["}) mark(before, word);
    }
    for (std::string_view before : {" (", " ["}) mark(before, "with");
    return start;
}

}  // namespace

std::string LrclibVariants::withoutFeatured(const std::string& text) {
    const size_t start = featuredStart(text);
    return start == std::string::npos ? text : trimmed(std::string_view(text).substr(0, start));
}

std::string LrclibVariants::withoutTrailingPart(const std::string& title) {
    const std::string text = trimmed(title);
    if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
        // Only the last bracket goes: "Song (Live) [2011]" becomes "Song (Live)". A bracket at
        // position 0 would leave nothing, so such a title falls through to the dash.
        const size_t open = text.find_last_of(text.back() == ')' ? '(' : '[');
        if (open != std::string::npos && open > 0) return trimmed(std::string_view(text).substr(0, open));
    }
    // The last dash counts: "A - B - Live" becomes "A - B".
    const size_t dash = text.rfind(" - ");
    return dash == std::string::npos || dash == 0 ? text : trimmed(std::string_view(text).substr(0, dash));
}

std::string LrclibVariants::cutAtColon(const std::string& title) {
    // Without a colon, find gives npos and the whole title is kept, trimmed.
    return trimmed(std::string_view(title).substr(0, title.find(':')));
}

std::vector<LrclibVariants::Names> LrclibVariants::of(const Names& names) {
    // "River Road: Reprise (Live)" by "Mara Lin ft. Tom Ash" first loses the artist's "ft. Tom
    // Ash", then "(Live)", then ": Reprise".
    const Names featured{withoutFeatured(names.title), withoutFeatured(names.artist)};
    const Names trailing{withoutTrailingPart(featured.title), featured.artist};
    const Names colon{cutAtColon(trailing.title), trailing.artist};
    std::vector<Names> variants;
    for (const Names& variant : {featured, trailing, colon}) {
        // The artist must be empty exactly when it was empty to begin with: a search by title
        // alone keeps its variants, but an artist cut down to nothing drops the variant.
        if (variant.title.empty() || variant.artist.empty() != names.artist.empty() || variant == names) continue;
        if (std::find(variants.begin(), variants.end(), variant) == variants.end()) variants.push_back(variant);
    }
    return variants;
}
