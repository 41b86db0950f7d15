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

// A nudge belongs to the track it was made on: the same track told again keeps it, another
// track starts from its own lyrics' offset.
TEST(TrackFollower, ANudgeStaysWithItsTrack) {
    std::string error;
    auto bus = PrivateSessionBus::start(error);
    ASSERT_TRUE(bus) << error;
    SampleAudio folder;
    auto player = ScriptedPlayer::start("scripted", playerState("Paused", 0, trackSaying("First", "/1", "[offset:250]")));
    ASSERT_TRUE(player);
    auto loop = platform::RunLoop::current();
    auto model = PlayerModel::connect(loop, {"scripted"}, error);
    ASSERT_TRUE(model) << error;
    lyrics::LyricsChain chain({"player"}, {});
    lyrics::LyricsKeeper keeper{lyrics::LyricsCache(folder.folder() / "cache")};
    follow::TrackFollower follower(*model, chain, keeper);
    model->setListener([&](const PlayerChanges& changes) { follower.noticed(changes); });
    // Until the follower has lyrics that hold the text, with the offset.
    const auto followed = [&](const std::string& text, double offset) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        const auto done = [&] {
            follower.catchUp();
            const auto& found = follower.found();
            return found && found->text.text.find(text) != std::string::npos &&
                   std::abs(follower.offset() - offset) < 1e-9;
        };
        while (!done() && loop->runUntil([&] { return follower.hasNews(); }, deadline)) {}
        return done();
    };
    ASSERT_TRUE(followed("[ti:First]", 0.25));
    follower.nudge(0.1);
    ASSERT_TRUE(player->set({{"Metadata", trackSaying("First", "/1", "[offset:250]\n[re:again]")}}));
    EXPECT_TRUE(followed("[re:again]", 0.35)) << "the same track keeps its nudge: " << follower.offset();
    ASSERT_TRUE(player->set({{"Metadata", trackSaying("Second", "/2", "[offset:-500]")}}));
    EXPECT_TRUE(followed("[ti:Second]", -0.5)) << "another track starts from its own offset: " << follower.offset();
}

// A save is for the track that plays: once another track began under the lyrics shown, it is
// refused until that track's lyrics are there, and then it is theirs.
TEST(TrackFollower, ASaveNeverGoesToATrackThatEnded) {
    std::string error;
    auto bus = PrivateSessionBus::start(error);
    ASSERT_TRUE(bus) << error;
    SampleAudio folder;
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, trackSaying("First", "/1", "")));
    ASSERT_TRUE(player);
    auto loop = platform::RunLoop::current();
    auto model = PlayerModel::connect(loop, {"scripted"}, error);
    ASSERT_TRUE(model) << error;
    lyrics::LyricsChain chain({"player"}, {});
    lyrics::LyricsKeeper keeper{lyrics::LyricsCache(folder.folder() / "cache")};
    follow::TrackFollower follower(*model, chain, keeper);
    model->setListener([&](const PlayerChanges& changes) { follower.noticed(changes); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const auto until = [&](const std::function<bool()>& done) {
        while (!done() && loop->runUntil([&] { return follower.hasNews(); }, deadline)) {}
        return done();
    };
    ASSERT_TRUE(until([&] { follower.catchUp(); return follower.found() && follower.track().title == "First"; }));
    follower.nudge(0.3);

    ASSERT_TRUE(player->set({{"Metadata", trackSaying("Second", "/2", "")}}));
    // The model's news alone: the follower does not catch up, so its news would stay and end each run at once.
    ASSERT_TRUE(loop->runUntil([&] { return model->player() && model->player()->track().title == "Second"; }, deadline));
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
