/*
 * Tables of names pin down which shorter forms a title and artist yield, and when two names count
 * as equal. The variants build on one another, each step starting from the result of the one
 * before. A step that changes nothing adds no entry, so a plain name yields an empty list.
 */
#include "LrclibNames.h"
#include "LrclibVariants.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Names = LrclibVariants::Names;

TEST(LrclibVariants, TakeOffFeaturedArtistsThenTrailingPartsThenWhatFollowsAColon) {
    struct Case {
        Names names;
        std::vector<Names> variants;
    };
    // The last case takes all three steps: the artist loses "ft. Tom Ash", then the title loses
    // "(Live)", then ": Reprise". "Stay With Me" stays whole because its "With" stands outside
    // brackets. "(Intro)" and ": Reprise" yield nothing, as cutting them would leave an empty
    // title.
    const Case cases[] = {
        {{"River Road", "Mara Lin"}, {}},
        {{"River Road (feat. Tom Ash)", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"River Road", "Mara Lin Feat. Tom Ash"}, {{"River Road", "Mara Lin"}}},
        {{"River Road ft. Tom Ash", "Mara Lin featuring Tom Ash"}, {{"River Road", "Mara Lin"}}},
        {{"River Road [with Tom Ash]", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"Stay With Me", "Mara Lin"}, {}},
        {{"River Road (Live)", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"River Road [Remastered 2011]", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"River Road - 2011 Remaster", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"River Road: Reprise", "Mara Lin"}, {{"River Road", "Mara Lin"}}},
        {{"(Intro)", "Mara Lin"}, {}},
        {{": Reprise", "Mara Lin"}, {}},
        {{"River Road: Reprise (Live)", "Mara Lin ft. Tom Ash"},
         {{"River Road: Reprise (Live)", "Mara Lin"}, {"River Road: Reprise", "Mara Lin"}, {"River Road", "Mara Lin"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.title + " / " + c.names.artist);
        const std::vector<Names> variants = LrclibVariants::of(c.names);
        // Stops on a different length, since the loop indexes both lists by the size of one.
        ASSERT_EQ(variants.size(), c.variants.size());
        for (size_t i = 0; i < variants.size(); ++i) {
            EXPECT_EQ(variants[i].title, c.variants[i].title);
            EXPECT_EQ(variants[i].artist, c.variants[i].artist);
        }
    }
}

TEST(LrclibNames, EqualAfterCaseAccentsPunctuationAndSpacing) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Full-width letters equal plain ones, and a traditional character equals its simplified form.
    // Words still count, even in brackets, and so does spelling: "Harbor" is not "Harbour".
    const Case cases[] = {
        {"Café Déjà Vu", "cafe deja vu", true},
        {"  Harbour   Lights! ", "harbour lights", true},
        {"Harbour-Lights", "harbour lights", true},
        {"ＲＩＶＥＲ", "river", true},
        {"晚風", "晚风", true},
        {"Harbour Lights (Remix)", "Harbour Lights", false},
        {"Harbor Lights", "Harbour Lights", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LrclibNames::equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
