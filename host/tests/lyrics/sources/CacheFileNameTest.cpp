// The names of the files in the lyrics cache, safe on any file system.
#include "lyrics/sources/CacheFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quillo::lyrics::CacheFileName;

TEST(CacheFileName, IsArtistAndTitleMadeSafe) {
    // An empty artist drops the " - " as well. Each forbidden or control character and the invalid
    // byte become one "_", dots and spaces at the end go, and a name left empty becomes "_". In
    // "../../etc/passwd" each ".." leaves one dot, and a "_" goes in front so that the name does
    // not start with a dot. Windows device names get a "_" in any case of letters and even with an
    // extension, as "com1.mix" does, while "CONCERT" and "COM10" only resemble them and stay.
    const struct {
        std::string artist;
        std::string title;
        std::string name;
    } cases[] = {
        {"陈默",            "一万次日落",         "陈默 - 一万次日落.lrc"},
        {"",                "Untitled",           "Untitled.lrc"},
        {"AC/DC",           "T.N.T.",             "AC_DC - T.N.T.lrc"},
        {"a\\b",            "c:d*e?f\"g<h>i|j",   "a_b - c_d_e_f_g_h_i_j.lrc"},
        {"x",               "line\nbreak\ttab\x7F", "x - line_break_tab_.lrc"},
        {"x",               "a\u0085b",           "x - a_b.lrc"},  // a C1 control character
        {"",                "..",                 "_.lrc"},
        {"",                "../../etc/passwd",   "_._._etc_passwd.lrc"},
        {"",                ".hidden",            "_.hidden.lrc"},
        {"",                "",                   "_.lrc"},
        {"",                "wait...",            "wait.lrc"},
        {"",                "trailing   ",        "trailing.lrc"},
        {"",                "CON",                "_CON.lrc"},
        {"",                "nul",                "_nul.lrc"},
        {"",                "com1.mix",           "_com1.mix.lrc"},
        {"",                "LPT9",               "_LPT9.lrc"},
        {"",                "CONCERT",            "CONCERT.lrc"},
        {"",                "COM10",              "COM10.lrc"},
        {"",                "bad \xFF byte",      "bad _ byte.lrc"},
        {"",                "e\u0301",            "\u00E9.lrc"},  // composed form
    };
    for (const auto& c : cases) EXPECT_EQ(CacheFileName::of(c.artist, c.title), c.name) << c.artist << " / " << c.title;
}

TEST(CacheFileName, LongNamesAreCutAtACharacterAndStayApart) {
    const std::string prefix = "artist - ";
    // The titles have 300 bytes in one-byte characters and 360 in three-byte ones, before the
    // digit added below.
    const struct {
        std::string title;
        size_t characterBytes;
    } cases[] = {
        {std::string(300, 'x'), 1},
        {[] {
             std::string text;
             for (int i = 0; i < 120; ++i) text += "日";
             return text;
         }(),
         3},
    };
    for (const auto& c : cases) {
        // The two titles differ only in their last character, which the cut removes, so the names
        // can differ only through the hash after the "~".
        const std::string one = CacheFileName::of("artist", c.title + "1");
        const std::string two = CacheFileName::of("artist", c.title + "2");
        EXPECT_LE(one.size(), CacheFileName::maxBytes);
        EXPECT_TRUE(one.starts_with(prefix) && one.ends_with(".lrc")) << one;
        EXPECT_NE(one, two);
        const size_t kept = one.find('~') - prefix.size();  // the title's bytes before the hash
        // A count that three does not divide would mean that the cut left part of a "日" before the
        // hash.
        EXPECT_EQ(kept % c.characterBytes, 0u) << one;
    }
}

TEST(CacheFileName, TheComposedAndDecomposedSpellingsOfALongNameAreOneFile) {
    // The last pair is a Hangul syllable, three bytes composed and six as two letters. Cutting or
    // hashing the text before composing it would give the two spellings different names.
    const struct {
        std::string composed;
        std::string decomposed;
    } cases[] = {
        {std::string(250, 'x') + "Caf\u00E9", std::string(250, 'x') + "Cafe\u0301"},  // the difference after the cut
        {"Caf\u00E9 " + std::string(250, 'x'), "Cafe\u0301 " + std::string(250, 'x')},  // before it
        {std::string(100, 'a') + "\uAC00" + std::string(150, 'b'), std::string(100, 'a') + "\u1100\u1161" + std::string(150, 'b')},
    };
    for (const auto& c : cases) {
        const std::string name = CacheFileName::of("Ann", c.composed);
        // The titles hold no "~" of their own, so finding one shows that the name was cut and that
        // the comparison below covers the hash.
        EXPECT_NE(name.find('~'), std::string::npos) << "not long enough to be cut: " << name;
        EXPECT_EQ(CacheFileName::of("Ann", c.decomposed), name);
        // The title is the same and only the artist differs, so the artist must still tell the
        // files apart when the name is cut.
        EXPECT_NE(CacheFileName::of("Bo", c.composed), name) << "another artist, another file";
    }
}

}  // namespace
