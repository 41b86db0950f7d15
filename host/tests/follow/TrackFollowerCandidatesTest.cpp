// n, p and r as the follower takes them, with a scripted player and the sample site's lyrics.
#include "CaughtUp.h"
#include "PrivateSessionBus.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "SharedSiteTest.h"
#include "follow/TrackFollower.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "player/PlayerModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace quillo::player::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A follower of a scripted player whose lyrics come from the cache, else the lyrics site.
class TrackFollowerCandidates : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        if (HasFatalFailure()) return;
        platform::UserDefaults::standard().set("MercuryURLBase", site().lyricsBase());
        platform::UserDefaults::standard().remove("MercuryVendorNames");
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;
        auto started = ScriptedPlayer::start("scripted", playerState("Paused", 0, metadata("晚风", "林远舟", 245000000, "/1")));
        ASSERT_TRUE(started);
        player_.emplace(std::move(*started));
        model_ = PlayerModel::connect(loop_, {"scripted"}, error);
        ASSERT_TRUE(model_) << error;
        follower_.emplace(*model_, chain_, keeper_);
        model_->setListener([this](const PlayerChanges& changes) { follower_->noticed(changes); });
        follower_->setMessageListener([this](const std::string& message) { told_ = message; });
    }
    void TearDown() override {
        follower_.reset();
        SharedSiteTest::TearDown();
    }

    bool until(const std::function<bool()>& done) { return runCaughtUpUntil(*loop_, *follower_, done); }
    bool shows(const std::string& source, const std::string& text) {
        return until([&] {
            const auto& found = follower_->found();
            return !follower_->isLooking() && found && found->source == source &&
                   found->text.text.find(text) != std::string::npos;
        });
    }
    std::string shownText() const { return follower_->found() ? follower_->found()->text.text : ""; }

    SampleAudio folder_;
    std::filesystem::path cache_ = folder_.folder() / "cache";
    lyrics::LyricsChain chain_{{"cache", "mercury"}, {.cacheDirectory = cache_, .siteProgress = [](const std::string&) {}}};
    lyrics::LyricsKeeper keeper_{lyrics::LyricsCache(cache_)};
    std::unique_ptr<PrivateSessionBus> bus_;
    std::optional<ScriptedPlayer> player_;
    std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
    std::unique_ptr<PlayerModel> model_;
    std::optional<follow::TrackFollower> follower_;
    std::string told_;
};

// The site's first answer is one of its candidates: n shows another, and a save keeps it in the
// cache, from where the track takes it when it comes again; n then asks the site and steps on
// from it; r reads the cache again.
TEST_F(TrackFollowerCandidates, NStepsFromTheOneShownAlsoAfterTheCacheAndRReloads) {
    ASSERT_TRUE(shows("mercury", "[ti:晚风]"));
    const std::string first = shownText();
    std::string message;
    ASSERT_TRUE(follower_->stepCandidate(1, message)) << message;
    EXPECT_THAT(message, StartsWith("candidate 2 of 4: "));
    EXPECT_NE(shownText(), first) << "the first n changed nothing";
    const std::string second = shownText();
    ASSERT_TRUE(follower_->saveOffset(message)) << message;

    // Another track, then this one again in the same run: the candidate saved is taken.
    ASSERT_TRUE(player_->set({{"Metadata", metadata("一万次日落", "陈默", 212000000, "/2")}}));
    ASSERT_TRUE(shows("mercury", "我在天台上数着云"));
    ASSERT_TRUE(player_->set({{"Metadata", metadata("晚风", "林远舟", 245000000, "/1")}}));
    ASSERT_TRUE(shows("cache", second.substr(0, 40)));

    // The site's answer is kept for the run: the step is taken at once.
    ASSERT_TRUE(follower_->stepCandidate(1, message)) << message;
    EXPECT_THAT(message, StartsWith("candidate 3 of 4: "));
    EXPECT_EQ(follower_->found()->source, "mercury");

    // r: the cache read again, as a user edited it.
    const std::string edited = "[ti:edited]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]edited\n[00:02.00]b\n[00:03.00]c\n"
                               "[00:04.00]d\n[00:05.00]e\n";
    ASSERT_TRUE(player_->set({{"Metadata", metadata("一万次日落", "陈默", 212000000, "/2")}}));
    ASSERT_TRUE(shows("cache", "我在天台上数着云"));
    std::ofstream(*lyrics::LyricsCache(cache_).fileFor(follower_->track())) << edited;
    follower_->reload();
    EXPECT_TRUE(shows("cache", "[ti:edited]"));
}

// Lyrics kept from an earlier run: n asks the site, and its answer takes the step.
TEST_F(TrackFollowerCandidates, WhenOnlyTheCacheAnsweredNAsksTheSite) {
    std::string error;
    lyrics::TrackInfo track;
    track.title = "晚风";
    track.artists = {"林远舟"};
    ASSERT_TRUE(lyrics::LyricsCache(cache_).write(track, "[ti:kept]\n[ar:a]\n[al:b]\n[by:c]\n[00:01.00]kept\n"
                                                         "[00:02.00]b\n[00:03.00]c\n[00:04.00]d\n[00:05.00]e\n", error))
        << error;
    follower_.emplace(*model_, chain_, keeper_);  // a fresh start, with the cache filled
    follower_->setMessageListener([this](const std::string& message) { told_ = message; });
    ASSERT_TRUE(shows("cache", "[ti:kept]"));
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u);

    std::string message;
    ASSERT_TRUE(follower_->stepCandidate(-1, message));
    EXPECT_EQ(message, "asking the lyrics sites for candidates ...");
    ASSERT_TRUE(until([&] { return !told_.empty(); }));
    EXPECT_THAT(told_, StartsWith("candidate 4 of 4: "));
    EXPECT_EQ(follower_->found()->source, "mercury");
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 1u);
    EXPECT_THAT(lyrics::LyricsCache(cache_).fileFor(track).has_value(), true);
    std::ifstream kept(*lyrics::LyricsCache(cache_).fileFor(track));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}).rfind("[ti:kept]", 0), 0u) << "the cache as it was";
}

// Without any site to ask, n says there are no candidates, at once.
TEST_F(TrackFollowerCandidates, WithoutASiteNSaysThereAreNoCandidates) {
    lyrics::LyricsChain cacheOnly({"cache"}, {.cacheDirectory = cache_});
    follower_.emplace(*model_, cacheOnly, keeper_);
    ASSERT_TRUE(until([&] { return !follower_->isLooking() && model_->player(); }));
    std::string message;
    EXPECT_FALSE(follower_->stepCandidate(1, message));
    EXPECT_EQ(message, "no candidates from the lyrics site");
    follower_.reset();  // before the chain it asks
}

// A finder's one candidate is the lyrics shown: n asks every site, and steps among all they gave.
TEST_F(TrackFollowerCandidates, WhenTheOnlyCandidateIsTheOneShownNAsksEverySite) {
    lyrics::LyricsChain both({"cache", "lrclib", "mercury"},
                             {.cacheDirectory = cache_, .siteProgress = [](const std::string&) {}});
    follower_.emplace(*model_, both, keeper_);
    follower_->setMessageListener([this](const std::string& message) { told_ = message; });
    ASSERT_TRUE(shows("lrclib", "[00:"));
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u) << "timed lyrics from the first finder";

    std::string message;
    ASSERT_TRUE(follower_->stepCandidate(1, message));
    EXPECT_EQ(message, "asking the lyrics sites for candidates ...");
    ASSERT_TRUE(until([&] { return !told_.empty(); }));
    EXPECT_THAT(told_, StartsWith("candidate 2 of 5: "));
    EXPECT_EQ(follower_->found()->source, "mercury");
    ASSERT_TRUE(follower_->stepCandidate(-1, message));
    EXPECT_THAT(message, StartsWith("candidate 1 of 5: "));
    EXPECT_EQ(follower_->found()->source, "lrclib");
    follower_.reset();  // before the chain it asks
}

}  // namespace
}  // namespace quillo::player::testing
