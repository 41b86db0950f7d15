/*
 * Checks that nearestName finds the known name a mistyped one was meant to be, and finds nothing
 * when the typed word is too far from the list. A single table runs against two lists, long
 * setting keys and short command words, because a slip weighs more in a short word.
 */
#include "platform/text/NearestName.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

constexpr std::string_view kKeys[] = {"MercuryURLBase", "MercuryVendorNames", "VistaWebBase", "VistaImageBase",
                                      "birthday", "lyricsFont", "lyricsIdeoFont"};
constexpr std::string_view kCommands[] = {"lrc", "plugins", "find", "charts", "url", "demo"};

TEST(NearestName, NamesTheKnownNameMeantAndNothingForAStrangerOne) {
    // The slips include a dropped letter ("fnd"), two swapped ones ("lcr" for "lrc") and different
    // case. An empty name must match nothing. known is a view of one of the arrays above and
    // copies no names.
    const struct {
        std::string_view typed;
        std::span<const std::string_view> known;
        const char* meant;  // nullptr: none
    } cases[] = {
        {"MercuryUrlBase",   kKeys,     "MercuryURLBase"},  // letter case aside
        {"MercuryURLBas",    kKeys,     "MercuryURLBase"},
        {"MecruryURLBase",   kKeys,     "MercuryURLBase"},
        {"birthdya",         kKeys,     "birthday"},
        {"lyricFont",        kKeys,     "lyricsFont"},
        {"VistaImageBse",    kKeys,     "VistaImageBase"},
        {"colour",           kKeys,     nullptr},
        {"",                 kKeys,     nullptr},
        {"chart",            kCommands, "charts"},
        {"lcr",              kCommands, "lrc"},
        {"plugin",           kCommands, "plugins"},
        {"fnd",              kCommands, "find"},
        {"play",             kCommands, nullptr},
        {"xyzzy",            kCommands, nullptr},
    };
    for (const auto& c : cases) {
        const auto nearest = platform::nearestName(c.typed, c.known);
        if (c.meant == nullptr) {
            EXPECT_FALSE(nearest) << c.typed << " -> " << nearest.value_or("");
        } else {
            // value_or turns a missing result into "(none)", so the check fails with a readable
            // message and does not read an empty optional.
            EXPECT_EQ(nearest.value_or("(none)"), c.meant) << c.typed;
        }
    }
}

}  // namespace
