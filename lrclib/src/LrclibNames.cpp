/*
 * Reduces a name to a form in which spelling differences vanish, for comparison rather than
 * display. The text is folded by the host's string service, decomposed by ICU, then walked once by
 * code point, dropping marks and collapsing separators.
 */
#include "LrclibNames.h"

#include "trv/HostStringServices.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

// Decomposed, so that an accent is a mark of its own and can be left out.
icu::UnicodeString decomposed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // If ICU cannot decompose, the name is still compared, with its accents left in.
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = nfd->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

bool isSeparator(UChar32 c) { return u_ispunct(c) || u_isUWhiteSpace(c) || (U_GET_GC_MASK(c) & U_GC_S_MASK) != 0; }

}  // namespace

std::string LrclibNames::normalise(std::string_view text) {
    const std::string folded = quillo::uniform(text);
    const icu::UnicodeString source =
        decomposed(icu::UnicodeString::fromUTF8(icu::StringPiece(folded.data(), int32_t(folded.size()))));
    icu::UnicodeString result;
    bool pendingSpace = false;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        // A character outside the basic plane takes two UTF-16 units, so the step depends on the
        // character.
        i += U16_LENGTH(c);
        if (isMark(c)) continue;
        if (isSeparator(c)) {
            // The space is held back until another character follows: "--a  b!" gives "a b", with
            // nothing at either end.
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace) result.append(UChar32(U' '));
        pendingSpace = false;
        result.append(c);
    }
    std::string utf8;
    return result.toUTF8String(utf8);
}
