/*
 * Checks what title, artist and album are read from a path alone: one parameterised test joins
 * each relative path to /music, names /music as the root and compares the three strings.
 */
#include "fetch/tags/TrackNames.h"

#include <gtest/gtest.h>

namespace {

using quillo::fetch::TrackNames;

struct NameCase {
    const char* file;  // below /music, the folder walked
    const char* title;
    const char* artist;
    const char* album;
};

class TrackNamesOf : public testing::TestWithParam<NameCase> {};

TEST_P(TrackNamesOf, ReadsTheNameAndTheFoldersBelowTheRoot) {
    const TrackNames names = TrackNames::of(std::filesystem::path("/music") / GetParam().file, "/music");
    EXPECT_EQ(names.title, GetParam().title);
    EXPECT_EQ(names.artist, GetParam().artist);
    EXPECT_EQ(names.album, GetParam().album);
}

// The rows show that folders count only when two lie below the root: "Harbour/03 Salt.flac" yields
// neither artist nor album, while "a/b/c/12 ..." takes the nearest two, b and c, and keeps the " -
// " inside its title. "1999.mp3" keeps its digits, as no other text is left for a title.
INSTANTIATE_TEST_SUITE_P(Names, TrackNamesOf, testing::Values(
    //       file                                   title            artist      album
    NameCase{"Mira Vale - Salt & Sugar.ogg",        "Salt & Sugar",  "Mira Vale", ""},
    NameCase{"Mira Vale/Harbour/03 Salt.flac",      "Salt",          "Mira Vale", "Harbour"},
    NameCase{"Mira Vale/Harbour/03 - Salt.flac",    "Salt",          "Mira Vale", "Harbour"},
    NameCase{"Mira Vale/Harbour/3. Salt.flac",      "Salt",          "Mira Vale", "Harbour"},
    NameCase{"Harbour/03 Salt.flac",                "Salt",          "",          ""},
    NameCase{"03 Salt.flac",                        "Salt",          "",          ""},
    NameCase{"a/b/c/12 陈默 - 一万次日落.mp3",        "陈默 - 一万次日落", "b",      "c"},
    NameCase{"Northbound Train.mp3",                "Northbound Train", "",      ""},
    NameCase{"1999.mp3",                            "1999",          "",          ""},
    NameCase{" - Lonely.mp3",                       "- Lonely",      "",          ""}));

}  // namespace
