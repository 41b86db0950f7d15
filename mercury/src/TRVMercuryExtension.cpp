#include "TRVMercuryExtension.h"

#include "MercurySettings.h"
#include "platform/text/CJK.h"
#include "trv/TRVRetriever.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace {

// The text's code points case-folded one by one, with the byte offset where each begins (and
// the text's length last), so that a match among the code points maps back to the bytes.
struct FoldedText {
    std::u32string codePoints;
    std::vector<size_t> offsets;
};

FoldedText folded(std::string_view text) {
    FoldedText result;
    platform::forEachCodePoint(text, [&](char32_t c, size_t begin, size_t) {
        result.codePoints.push_back(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
        result.offsets.push_back(begin);
    });
    result.offsets.push_back(text.size());
    return result;
}

// The text with every occurrence of the part, matched code point by code point without regard
// to case and without normalisation, replaced, left to right. The part must not be empty.
std::string replacingOccurrencesIgnoringCase(std::string_view text, std::string_view part,
                                             std::string_view replacement) {
    const FoldedText haystack = folded(text);
    const std::u32string needle = folded(part).codePoints;
    std::string result;
    size_t copied = 0;  // code points of the text already in the result
    auto at = haystack.codePoints.begin();
    while ((at = std::search(at, haystack.codePoints.end(), needle.begin(), needle.end())) != haystack.codePoints.end()) {
        const size_t match = static_cast<size_t>(at - haystack.codePoints.begin());
        result.append(text.substr(haystack.offsets[copied], haystack.offsets[match] - haystack.offsets[copied]));
        result.append(replacement);
        copied = match + needle.size();
        at += static_cast<std::ptrdiff_t>(needle.size());
    }
    result.append(text.substr(haystack.offsets[copied]));
    return result;
}

}  // namespace

std::string watermarkForMercury(std::string_view text) {
    const std::string warning = TRVRetriever::lyricsWatermarkWarningString();
    std::string result(text);
    for (const std::string& name : MercurySettings::vendorNames()) {
        if (name.empty() || result.find(name) == std::string::npos) continue;
        result = replacingOccurrencesIgnoringCase(result, name, warning);
    }
    return result;
}
