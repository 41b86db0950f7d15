/*
 * Reduces a name to a form that can be compared byte for byte. The accents go first, then the
 * case, and one pass over the code points then drops apostrophes and collapses separators.
 */
#include "LrclibNames.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace sample_site {
namespace {

std::unique_ptr<icu::Transliterator> makeAccentRemover() {
    UErrorCode status = U_ZERO_ERROR;
    // NFD splits a letter from its accent, the mark is removed, and NFC joins what is left.
    std::unique_ptr<icu::Transliterator> remover(
        icu::Transliterator::createInstance("NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(remover) : nullptr;
}

// Transliterators are not safe to share between the server's threads.
void removeAccents(icu::UnicodeString& text) {
    static std::mutex mutex;
    static const std::unique_ptr<icu::Transliterator> remover = makeAccentRemover();
    std::lock_guard<std::mutex> lock(mutex);
    if (remover) remover->transliterate(text);
}

bool isApostrophe(UChar32 c) { return c == U'\'' || c == U'\u2019' || c == U'`'; }

bool isSeparator(UChar32 c) { return u_ispunct(c) || u_isUWhiteSpace(c) || (U_GET_GC_MASK(c) & U_GC_S_MASK) != 0; }

}  // namespace

std::string LrclibNames::normalise(std::string_view text) {
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    removeAccents(folded);
    folded.toLower();
    icu::UnicodeString result;
    bool pendingSpace = false;
    for (int32_t i = 0; i < folded.length();) {
        const UChar32 c = folded.char32At(i);
        i += U16_LENGTH(c);
        // Tested before the separators, which would take an apostrophe as punctuation: "don't"
        // becomes "dont", not "don t".
        if (isApostrophe(c)) continue;
        if (isSeparator(c)) {
            // The space is only noted here and written before the next kept character, so none
            // starts or ends the result: " Ada--Stone!" gives "ada stone".
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace) result.append(UChar32(U' '));
        pendingSpace = false;
        result.append(c);
    }
    std::string utf8;
    result.toUTF8String(utf8);
    return utf8;
}

}  // namespace sample_site
