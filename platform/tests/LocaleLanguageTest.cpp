/*
 * Checks how a POSIX locale name becomes a language tag, and which environment variable supplies
 * that name. The first test passes names straight to languageFromLocale; the second sets the
 * process environment and calls environmentLanguage, so it must not run beside other code that
 * reads or changes these variables.
 */
#include "platform/settings/LocaleLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LocaleLanguage, ReportsLanguagesTheWayThePlatformDoes) {
    // Codeset and @modifier are ignored, and letter case is normalised. Chinese maps to a script,
    // where a script in the name beats the region: zh_Hant_CN gives zh-Hant. Names with no
    // language in them fall back to en.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", "zh-Hans"}, {"zh_SG", "zh-Hans"},       {"zh", "zh-Hans"},
        {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},       {"zh_MO.GB18030", "zh-Hant"},
        {"zh_Hant_CN", "zh-Hant"},  {"en_US.UTF-8", "en"},      {"en", "en"},
        {"en_GB.UTF-8", "en-GB"},   {"en_CA", "en-CA"},         {"en_AU.ISO-8859-1", "en-AU"},
        {"ja_JP.eucJP", "ja"},      {"de_DE@euro", "de"},       {"de_AT.UTF-8@euro", "de-AT"},
        {"fr_FR", "fr"},            {"fr_CA.UTF-8", "fr-CA"},   {"EN-gb", "en-GB"},
        {"C", "en"},                {"C.UTF-8", "en"},          {"POSIX", "en"},
        {"", "en"},                 {"1234", "en"},             {"_", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(LocaleLanguage, TakesTheFirstVariableThatIsSet) {
    // Columns stand in order of precedence. An empty value counts as unset, and LANGUAGE gives its
    // first item: ":en_GB" starts with an empty one, so the search moves on to LANG and finds ja.
    const struct {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"zh_TW:en_GB", "fr_FR", "de_DE", "ja_JP", "zh-Hant"},
        {"",            "fr_CA", "de_DE", "ja_JP", "fr-CA"},
        {nullptr,       nullptr, "de_CH", "ja_JP", "de-CH"},
        {":en_GB",      "",      "",      "ja_JP", "ja"},
        {nullptr,       nullptr, nullptr, nullptr, "en"},
    };
    // nullptr removes the variable, while "" sets it to an empty string, so both states can be
    // tested.
    const auto put = [](const char* name, const char* value) {
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    for (const auto& c : cases) {
        put("LANGUAGE", c.language);
        put("LC_ALL", c.all);
        put("LC_MESSAGES", c.messages);
        put("LANG", c.lang);
        EXPECT_EQ(platform::environmentLanguage(), c.expected) << (c.language ? c.language : "(unset)");
    }
    // Leaves the variables unset for later tests in this process; earlier values are not restored.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
}

}  // namespace
