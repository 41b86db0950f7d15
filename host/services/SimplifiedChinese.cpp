#include "SimplifiedChinese.h"

#include "UnicodeText.h"
#include "trv/HostStringServices.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <memory>
#include <mutex>

namespace quillo {
namespace {

struct Simplifier {
    std::unique_ptr<icu::Transliterator> transliterator;  // none when ICU's data lacks it
    std::mutex mutex;                                     // ICU does not promise it is reentrant
};

Simplifier& simplifier() {
    // Made once and kept: several threads may simplify while the process ends.
    static Simplifier* const made = [] {
        auto* result = new Simplifier;
        UErrorCode status = U_ZERO_ERROR;
        result->transliterator.reset(
            icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) result->transliterator.reset();
        return result;
    }();
    return *made;
}

bool holdsHan(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(text.char32At(i), &status) == USCRIPT_HAN) return true;
    }
    return false;
}

}  // namespace

void makeSimplified(icu::UnicodeString& text) {
    // The transform is slow and only ever changes Han characters.
    if (!holdsHan(text)) return;
    Simplifier& made = simplifier();
    if (!made.transliterator) return;
    std::lock_guard lock(made.mutex);
    made.transliterator->transliterate(text);
}

std::string convertToSimplifiedChinese(std::string_view text) {
    auto unicode = unicodeText(text);
    if (!unicode) return std::string(text);
    makeSimplified(*unicode);
    return utf8Text(*unicode);
}

}  // namespace quillo
