/*
 * Turns a locale name such as "de_CH.UTF-8" into a language identifier such as "de-CH".
 * environmentLanguage takes the first variable with a usable entry and hands it to
 * languageFromLocale, which splits off language, script and region. likelySubtags asks ICU for
 * what the name leaves out: Chinese is told apart by script, while other languages keep a region
 * only when it is not the likely one.
 */
#include "platform/settings/LocaleLanguage.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {
namespace {

bool isLetters(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return result;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return result;
}

// ICU's most likely script and region for a language (and region), e.g. "zh_TW" -> ("Hant", "TW").
struct Likely {
    std::string script;
    std::string region;
};

Likely likelySubtags(const std::string& locale) {
    std::array<char, ULOC_FULLNAME_CAPACITY> full{};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(locale.c_str(), full.data(), full.size(), &status);
    // Without an answer from ICU both fields stay empty: Chinese then becomes "zh-Hans", and other
    // languages keep their region.
    if (U_FAILURE(status)) return {};
    Likely likely;
    std::array<char, ULOC_SCRIPT_CAPACITY> script{};
    std::array<char, ULOC_COUNTRY_CAPACITY> region{};
    status = U_ZERO_ERROR;
    uloc_getScript(full.data(), script.data(), script.size(), &status);
    if (U_SUCCESS(status)) likely.script = script.data();
    status = U_ZERO_ERROR;
    uloc_getCountry(full.data(), region.data(), region.size(), &status);
    if (U_SUCCESS(status)) likely.region = region.data();
    return likely;
}

}  // namespace

std::string languageFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t separator = locale.find_first_of("_-");
    const std::string language = lower(locale.substr(0, separator));
    if (!isLetters(language) || language.size() > 3 || language == "c" || language == "posix") return "en";
    std::string script;
    std::string region;
    while (separator != std::string_view::npos) {
        locale.remove_prefix(separator + 1);
        separator = locale.find_first_of("_-");
        const std::string_view subtag = locale.substr(0, separator);
        // Subtags with digits are passed over, so "es_419" gives "es".
        if (!isLetters(subtag)) continue;
        if (subtag.size() == 4) script = std::string(1, upper(subtag)[0]) + lower(subtag.substr(1));
        if (subtag.size() == 2) region = upper(subtag);
    }

    if (language == "zh") {
        // A script in the name wins over the region: "zh_Hans_TW" stays "zh-Hans", while "zh_TW"
        // gets "Hant" from ICU.
        if (script.empty()) script = likelySubtags(region.empty() ? language : language + "_" + region).script;
        return script == "Hant" ? "zh-Hant" : "zh-Hans";
    }
    // "en_US" becomes "en", "en_GB" becomes "en-GB".
    if (region.empty() || region == likelySubtags(language).region) return language;
    return language + "-" + region;
}

std::string environmentLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        std::string_view entry(value);
        // LANGUAGE may list several, as in "de:fr"; only the first counts. An empty first entry
        // moves on to the next variable.
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) return languageFromLocale(entry);
    }
    return "en";
}

}  // namespace platform
