/*
 * Checks the walk that gives chart songs their artwork, with a controller that reads a test site.
 * walkToTheEnd drives each test: refresh starts the chart walk, the first recommending call brings
 * the tree, and the second tells that the artworks are done. The tests then find songs by region
 * index and title, and compare pixels with photos fetched straight from the site. They pin down
 * that the tree stays the same, which photo is taken, which songs go without, and how often an
 * artist page is requested.
 */
#include "VistaSiteTest.h"

#include "platform/image/Image.h"
#include "platform/net/URLLoader.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

namespace {

using Kind = OwnerCall::Kind;
namespace chart = sample_site::chart;

class TFVistaArtworkWalk : public VistaSiteTest {
protected:
    // Runs a whole chart walk and its artwork walk; the main thread reads every song's artwork
    // meanwhile, as a host's view would.
    void walkToTheEnd(const std::shared_ptr<TFVistaController>& vista) {
        ASSERT_TRUE(vista->refresh());
        // Waiting for the first handover means the loop below goes through regions that already
        // hold their songs.
        ASSERT_TRUE(runUntilCalls(Kind::recommending, 1));
        size_t seen = 0;
        ASSERT_TRUE(runUntil([&] {
            for (const auto& region : *vista->recommendRoot()->children()) {
                for (const auto& node : *region->children()) seen += node->song()->artwork() ? 1 : 0;
            }
            // The first call brought the chart tree, so a count of two means the artwork walk has
            // ended as well.
            return owner->count(Kind::recommending) >= 2;
        }));
    }
    std::shared_ptr<TRVSong> song(const std::shared_ptr<TFVistaController>& vista, uint32_t region,
                                  const std::string& title) {
        return childSong(*vista->recommendRoot()->childAtIndex(region), title);
    }
    static std::shared_ptr<const platform::Image> photo(const std::string& fileName) {
        const auto bytes = platform::URLLoader::dataWithContentsOfURL(*platform::URL::parse(site().imageBase() + "/photos/" + fileName));
        // A failed fetch gives null, so callers assert the photo before they compare its pixels.
        return bytes ? platform::Image::fromData(*bytes) : nullptr;
    }
};

TEST_F(TFVistaArtworkWalk, TheSameTreeComesBackWithArtworks) {
    auto vista = makeController();
    walkToTheEnd(vista);
    const auto handovers = owner->calls(Kind::recommending);
    ASSERT_EQ(handovers.size(), 2u);
    // Compares pointers: the artworks are set on songs already in the tree, and no second tree is
    // built.
    EXPECT_EQ(handovers[1].root, vista->recommendRoot());
    EXPECT_EQ(handovers[1].thread, std::this_thread::get_id()) << "handed to the thread that read the charts";

    size_t songs = 0;
    size_t withArtwork = 0;
    for (const auto& region : *vista->recommendRoot()->children()) {
        EXPECT_FALSE(region->song()->artwork());
        for (const auto& node : *region->children()) {
            const auto song = node->song();
            ++songs;
            withArtwork += song->artwork() ? 1 : 0;
            // artworks() is separate from artwork() and stays empty even for the 33 songs that do
            // get a picture.
            EXPECT_FALSE(song->artworks()) << *song->name();
        }
    }
    // Every chart song but the four by the two artists whose page shows no photo.
    EXPECT_EQ(songs, 37u);
    EXPECT_EQ(withArtwork, 33u);
    const auto artwork = song(vista, 0, "晚风")->artwork();
    const auto expected = photo("2101.png");
    ASSERT_TRUE(artwork && expected);
    EXPECT_EQ(artwork->rgba(), expected->rgba());
}

TEST_F(TFVistaArtworkWalk, PhotoOfTheFirstLink) {
    auto vista = makeController();
    walkToTheEnd(vista);
    const auto artwork = song(vista, 1, "風中的信箱")->artwork();
    const auto first = photo(std::string(chart::kArtistWithTwoPhotos) + ".png");
    const auto second = photo(std::string(chart::kArtistWithTwoPhotos) + "-2.jpg");
    ASSERT_TRUE(artwork && first && second);
    EXPECT_EQ(artwork->rgba(), first->rgba());
    // Backs up the check above: if both photos had the same pixels, a match with the first would
    // not show which link was followed.
    EXPECT_NE(artwork->rgba(), second->rgba());
}

TEST_F(TFVistaArtworkWalk, SongsPassedOverAndTheWalkGoesOn) {
    auto vista = makeController();
    // A row whose artist path makes no address, added before the walk.
    vista->addRecommendedSongs("<li><a href=\"/yueku/m/1.html\"></a><a href=\"/yueku/m/1.html\" title=\"No Artist Page\">"
                               "<a href=\"/yueku/s/no page.html\" title=\"Nobody\"></a></li>",
                               vista->recommendRoot()->childAtIndex(0));
    walkToTheEnd(vista);
    const struct {
        const char* name;
        uint32_t region;
        const char* title;
    } cases[] = {
        {"photo link without an image", 1, "海港的風"},
        {"artist page not found", 2, "Fireflies in June"},
        {"no artist page address", 0, "No Artist Page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto passed = song(vista, c.region, c.title);
        ASSERT_TRUE(passed);
        EXPECT_FALSE(passed->artwork());
    }
    EXPECT_FALSE(song(vista, 0, "No Artist Page")->artistUrl());
    // The added row is the first child of region 0, so this song lies behind it and shows that a
    // song without an artist address does not end the walk.
    EXPECT_TRUE(song(vista, 0, "晚风里的车站")->artwork());
    EXPECT_TRUE(song(vista, 3, "바다 끝에서")->artwork()) << "the last song of the last region";
}

TEST_F(TFVistaArtworkWalk, EverySongAsksForItsArtistPage) {
    auto vista = makeController();
    walkToTheEnd(vista);
    // Three songs by one artist make three requests, so the page is not kept from one song to the
    // next.
    EXPECT_EQ(site().requestCount("/yueku/s/" + std::string(chart::kArtistOfThreeSongs) + ".html"), 3u);
}

}  // namespace
