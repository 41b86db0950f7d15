/*
 * Reduces differently written text to one common form by folding compatibility and case variants,
 * then simplifying Chinese, then collapsing white space. Text that unicodeText cannot convert
 * comes back untouched.
 */
#include "SimplifiedChinese.h"
#include "UnicodeText.h"
#include "trv/HostStringServices.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillo {
namespace {

// The text with every run of white space made one space and none at either end.
std::string collapseWhiteSpace(std::string_view text) {
    std::string collapsed;
    bool pendingSpace = false;
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // An ill-formed sequence gives a negative c, which is no white space, so its bytes are
        // copied as they stand.
        if (c >= 0 && u_isUWhiteSpace(c)) {
            // Stays false for leading white space, and a trailing run sets it with no character
            // left to use it: " a  b " becomes "a b".
            pendingSpace = !collapsed.empty();
            continue;
        }
        if (pendingSpace) collapsed += ' ';
        pendingSpace = false;
        collapsed.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
    return collapsed;
}

}  // namespace

std::string uniform(std::string_view text) {
    auto unicode = unicodeText(text);
    if (!unicode) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString folded = folding->normalize(*unicode, status);
        if (U_SUCCESS(status)) *unicode = folded;
    }
    makeSimplified(*unicode);
    // Collapsing comes last because folding can itself make spaces: U+00A8 turns into a space and
    // U+0308.
    return collapseWhiteSpace(utf8Text(*unicode));
}

}  // namespace quillo
