/*
 * Each name is first sought byte for byte in the text as it stands; only a hit builds the folded
 * copies, so a text without any of the names comes back as a plain copy.
 */
#include "TRVMercuryExtension.h"

#include "FoldedText.h"
#include "MercurySettings.h"
#include "trv/TRVRetriever.h"

#include <optional>

std::string watermarkForMercury(std::string_view text) {
    std::optional<FoldedText> result;  // folded once, when the first name is found
    std::optional<FoldedText> warning;
    for (const std::string& name : MercurySettings::vendorNames()) {
        // An empty name has to be passed over first, since find() reports it in any text, at
        // position 0.
        if (name.empty() || (result ? result->text() : text).find(name) == std::string_view::npos) continue;
        if (!result) {
            result.emplace(text);
            warning.emplace(TRVRetriever::lyricsWatermarkWarningString());
        }
        result->replaceAll(FoldedText(name), *warning);
    }
    return result ? result->text() : std::string(text);
}
