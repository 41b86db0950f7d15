// The follower's offset as the tracks of a scripted player come and go.
#include "PrivateSessionBus.h"
#include "ScriptedPlayer.h"
#include "SampleAudio.h"
#include "follow/TrackFollower.h"
#include "lyrics/sources/LyricsCache.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/LyricsKeeper.h"
#include "platform/net/RunLoop.h"
#include "player/PlayerModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace quillo::player::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The player's own lyrics of a track, with their offset tag.
json trackSaying(const std::string& title, const std::string& trackId, const std::string& offsetTag) {
    json track = metadata(title, "Ann", 60000000, trackId);
    track[1]["xesam:asText"] = typed("s", "[ti:" + title + "]\n[ar:Ann]\n[al:Rivers]\n[by:test]\n" + offsetTag +
                                              "\n[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]four\n");
    return track;
}

// A scripted player on a private bus, followed through its own lyrics only.
class TrackFollower : public ::testing::Test {
protected:
    // Starts the player with the track and follows it; the reason in `error` when it cannot.
    bool follow(const std::string& status, const json& track, std::string& error) {
        bus_ = PrivateSessionBus::start(error);
        if (!bus_) return false;
        auto started = ScriptedPlayer::start("scripted", playerState(status, 0, track));
        if (!started) {
            error = "the scripted player did not start";
            return false;
        }
        player_.emplace(std::move(*started));
        model_ = PlayerModel::connect(loop_, {"scripted"}, error);
        if (!model_) return false;
        follower_.emplace(*model_, chain_, keeper_);
        model_->setListener([this](const PlayerChanges& changes) { follower_->noticed(changes); });
        return true;
    }
    // Whether `done` holds within 10 s of the follower's news.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && loop_->runUntil([&] { return follower_->hasNews(); }, deadline)) {}
        return done();
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    SampleAudio folder_;
    std::optional<ScriptedPlayer> player_;
    std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
    std::unique_ptr<PlayerModel> model_;
    lyrics::LyricsChain chain_{{"player"}, {}};
    lyrics::LyricsKeeper keeper_{lyrics::LyricsCache(folder_.folder() / "cache")};
    std::optional<follow::TrackFollower> follower_;
};

// A nudge belongs to the track it was made on: the same track told again keeps it, another
// track starts from its own lyrics' offset.
TEST_F(TrackFollower, ANudgeStaysWithItsTrack) {
    std::string error;
    ASSERT_TRUE(follow("Paused", trackSaying("First", "/1", "[offset:250]"), error)) << error;
    auto& follower = *follower_;
    // Until the follower has lyrics that hold the text, with the offset.
    const auto followed = [&](const std::string& text, double offset) {
        return until([&] {
            follower.catchUp();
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
    std::string error;
    ASSERT_TRUE(follow("Playing", trackSaying("First", "/1", ""), error)) << error;
    auto& follower = *follower_;
    ASSERT_TRUE(until([&] { follower.catchUp(); return follower.found() && follower.track().title == "First"; }));
    follower.nudge(0.3);

    ASSERT_TRUE(player_->set({{"Metadata", trackSaying("Second", "/2", "")}}));
    ASSERT_TRUE(until([&] { return model_->player() && model_->player()->track().title == "Second"; }));
    std::string message;
    EXPECT_FALSE(follower.saveOffset(message)) << message;
    EXPECT_NE(message.find("track changed"), std::string::npos) << message;

    ASSERT_TRUE(until([&] { follower.catchUp(); return follower.found() && follower.track().title == "Second"; }));
    follower.nudge(0.2);
    EXPECT_TRUE(follower.saveOffset(message)) << message;
    EXPECT_EQ(message, "offset saved in the cache");
}

}  // namespace
}  // namespace quillo::player::testing
