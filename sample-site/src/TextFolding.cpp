/*
 * Reduces text to a form fit for comparison. fold runs three steps in turn: a shared ICU
 * transliterator, NFKC with case folding, then white space collapsing. When ICU cannot provide one
 * of the first two, the text goes on without it.
 */
#include "TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace sample_site {
namespace {

// ICU transliterators are not safe to share between threads, and the server answers on several.
std::unique_ptr<icu::Transliterator> makeSimplifier() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> simplifier(
        icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(simplifier) : nullptr;
}

void simplify(icu::UnicodeString& text) {
    static std::mutex mutex;
    // A failed creation leaves the pointer null for the life of the process, and texts then pass
    // unchanged.
    static const std::unique_ptr<icu::Transliterator> simplifier = makeSimplifier();
    std::lock_guard<std::mutex> lock(mutex);
    if (simplifier) {
        simplifier->transliterate(text);
    }
}

// A space is written only once a later character needs it, so white space at either end vanishes:
// " a \t b " becomes "a b".
icu::UnicodeString collapseWhiteSpace(const icu::UnicodeString& text) {
    icu::UnicodeString result;
    bool pendingSpace = false;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace) {
            result.append(u' ');
            pendingSpace = false;
        }
        result.append(c);
    }
    return result;
}

}  // namespace

std::string TextFolding::fold(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    simplify(unicode);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString normalized = nfkc->normalize(unicode, status);
        if (U_SUCCESS(status)) {
            unicode = normalized;
        }
    }
    std::string folded;
    // Collapsing comes last because normalization can itself produce spaces.
    collapseWhiteSpace(unicode).toUTF8String(folded);
    return folded;
}

}  // namespace sample_site
