#pragma once

#include "platform/text/Translatable.h"

#include <string_view>

namespace platform {

// What a setting's value must be.
// `languages`: a list whose first entry, when there is one, is a text (only it is read).
// `monthDay`: a text "MM-DD" naming a day of the year (02-29 included).
// `webAddress`: a text that is an http or https URL.
enum class SettingKind { text, flag, textList, languages, monthDay, webAddress };

// A setting as the part that owns it states it, once, in its table: its own reads, the kind
// check of the settings file (UserDefaults::declare) and the help all take it from there.
struct Setting {
    std::string_view key;
    SettingKind kind;
    std::string_view fallback;  // a text's value when the setting is absent; empty: none, or derived
    std::string_view help;      // its meaning, and its default when `fallback` does not tell it
                                // (marked N_ for the catalogs); empty: told together with the
                                // setting before it
};

}  // namespace platform
