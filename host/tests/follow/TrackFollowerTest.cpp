// The follower's offset as the tracks of a scripted player come and go.
#include "CaughtUp.h"
#include "FollowedPlayer.h"
#include "SampleAudio.h"
#include "ScriptedPlayer.h"
#include "follow/TrackFollower.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quillo::player::testing {
namespace {

using nlohmann::json;

// The player's own lyrics of a track, with their offset tag.
json trackSaying(const std::string& title, const std::string& trackId, const std::string& offsetTag) {
    json track = metadata(title, "Ann", 60000000, trackId);
    track[1]["xesam:asText"] = typed("s", "[ti:" + title + "]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n" + offsetTag +
                                              "\n[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]four\n");
    return track;
}

// A scripted player on a private bus, followed through its own lyrics only.
class TrackFollower : public FollowedPlayer {
protected:
    void TearDown() override {
        follower_.reset();
        player_.reset();
        FollowedPlayer::TearDown();
    }
    // Starts the player in the status with the track, and follows it.
    void follow(const std::string& status, const json& track) {
        auto started = ScriptedPlayer::start("scripted", playerState(status, 0, track));
        ASSERT_TRUE(started);
        player_.emplace(std::move(*started));
        ASSERT_TRUE(connect({"scripted"}));
        follower_.emplace(*model_, chain_, keeper_);
        model_->setListener([this](const PlayerChanges& changes) { follower_->noticed(changes); });
    }
    bool until(const std::function<bool()>& done) { return runCaughtUpUntil(*loop_, *follower_, done); }

    SampleAudio folder_;
    std::optional<ScriptedPlayer> player_;
    lyrics::LyricsChain chain_{{"player"}, {}};
    lyrics::LyricsKeeper keeper_{lyrics::LyricsCache(folder_.folder() / "cache")};
    std::optional<follow::TrackFollower> follower_;
};

// A nudge belongs to the track it was made on: the same track told again keeps it, another
// track starts from its own lyrics' offset.
TEST_F(TrackFollower, ANudgeStaysWithItsTrack) {
    ASSERT_NO_FATAL_FAILURE(follow("Paused", trackSaying("First", "/1", "[offset:250]")));
    auto& follower = *follower_;
    // Until the follower has lyrics that hold the text, with the offset.
    const auto followed = [&](const std::string& text, double offset) {
        return until([&] {
            const auto& found = follower.found();
            return found && found->text.text.find(text) != std::string::npos &&
                   std::abs(follower.offset() - offset) < 1e-9;
        });
    };
    ASSERT_TRUE(followed("[ti:First]", 0.25));
    follower.nudge(0.1);
    ASSERT_TRUE(player_->set({{"Metadata", trackSaying("First", "/1", "[offset:250]\n[re:again]")}}));
    EXPECT_TRUE(followed("[re:again]", 0.35)) << "the same track keeps its nudge: " << follower.offset();
    ASSERT_TRUE(player_->set({{"Metadata", trackSaying("Second", "/2", "[offset:-500]")}}));
    EXPECT_TRUE(followed("[ti:Second]", -0.5)) << "another track starts from its own offset: " << follower.offset();
}

// A save is for the track that plays: once another track began under the lyrics shown, it is
// refused until that track's lyrics are there, and then it is theirs.
TEST_F(TrackFollower, ASaveNeverGoesToATrackThatEnded) {
    ASSERT_NO_FATAL_FAILURE(follow("Playing", trackSaying("First", "/1", "")));
    auto& follower = *follower_;
    ASSERT_TRUE(until([&] { return follower.found() && follower.track().title == "First"; }));
    follower.nudge(0.3);

    ASSERT_TRUE(player_->set({{"Metadata", trackSaying("Second", "/2", "")}}));
    // The model's news alone: the follower does not catch up, so its news would stay and end each run at once.
    ASSERT_TRUE(runUntil([&] { return model_->player() && model_->player()->track().title == "Second"; }));
    std::string message;
    EXPECT_FALSE(follower.saveOffset(message)) << message;
    EXPECT_NE(message.find("track changed"), std::string::npos) << message;

    ASSERT_TRUE(until([&] { return follower.found() && follower.track().title == "Second"; }));
    follower.nudge(0.2);
    EXPECT_TRUE(follower.saveOffset(message)) << message;
    EXPECT_EQ(message, "offset saved in the cache");
}

}  // namespace
}  // namespace quillo::player::testing
