// The replacement of the lyrics site's names, with the names (a settings value), the user's
// language and the text all taken from the input. A text holding none of the names comes back
// unchanged, and UTF-8 stays UTF-8.
#include "FuzzCheck.h"
#include "TRVMercuryExtension.h"
#include "platform/settings/UserDefaults.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::require;
    FuzzedDataProvider input(data, size);
    static const char* const languages[] = {"en", "zh-Hans", "zh-Hant", "ja", "fr"};
    auto& defaults = platform::UserDefaults::standard();
    defaults.set("AppleLanguages", nlohmann::json::array({languages[input.ConsumeIntegralInRange<size_t>(0, 4)]}));
    std::vector<std::string> names(input.ConsumeIntegralInRange<size_t>(0, 6));
    for (std::string& name : names) name = input.ConsumeRandomLengthString(24);
    const std::string text = input.ConsumeRemainingBytesAsString();
    nlohmann::json setting = nlohmann::json::array();
    for (const std::string& name : names) {
        if (!fuzz::isUTF8(name)) return 0;  // a settings file holds UTF-8 only
        setting.push_back(name);
    }
    defaults.set("MercuryVendorNames", setting);

    const std::string marked = watermarkForMercury(text);
    bool holdsAName = false;
    for (const std::string& name : names) holdsAName = holdsAName || (!name.empty() && text.find(name) != std::string::npos);
    if (!holdsAName) require(marked == text, "a text without the names comes back as it was");
    if (fuzz::isUTF8(text)) require(fuzz::isUTF8(marked), "UTF-8 stays UTF-8");
    return 0;
}
