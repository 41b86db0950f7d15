#pragma once

#include <string>
#include <string_view>

namespace platform {

// The language identifier the way the platform reports a POSIX locale name ("ll_RR.codeset@mod"):
// the language, with "-REGION" unless it is the language's main region; Chinese as "zh-Hans" or
// "zh-Hant". C, POSIX, empty or unreadable names give "en".
std::string languageFromLocale(std::string_view locale);

// The user's language from the environment: the first non-empty of LANGUAGE (its first entry),
// LC_ALL, LC_MESSAGES and LANG, as languageFromLocale reports it.
std::string environmentLanguage();

}  // namespace platform
