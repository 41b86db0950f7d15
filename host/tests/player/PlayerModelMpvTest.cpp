/*
 * Checks the player model against a real mpv, driven from outside with playerctl, where the
 * scripted tests use a made-up player. The fixture makes two short tagged audio files, starts mpv
 * on them and connects the model. The tests then send a command and run the loop until the model
 * shows its effect, because signals from another process arrive in their own time.
 */
#include "FollowedPlayer.h"
#include "MpvPlayer.h"
#include "SampleAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillo::player::testing {
namespace {

using namespace std::chrono_literals;

// Real mpv with mpv-mpris. The files last a few seconds; most cases start it paused, so that
// where it is does not depend on how fast the machine is.
class PlayerModelMpvTest : public FollowedPlayer {
protected:
    // The base fixture is set up first. The lengths differ, 4 s and 3 s, and the second file has
    // no album. A failed ASSERT here keeps the test body from running, so the tests can use first_
    // and second_ without checking them.
    void SetUp() override {
        FollowedPlayer::SetUp();
        first_ = audio_.make("first.ogg", {"First Song", "Ann", "Rivers"}, 4);
        second_ = audio_.make("second.ogg", {"Second Song", "Bo", ""}, 3);
        ASSERT_TRUE(first_ && second_) << "ffmpeg could not make the sample audio";
    }
    // Options given here replace the default, so a caller that still wants mpv paused must pass
    // --pause itself. EXPECT is used because ASSERT needs a function that returns void.
    std::optional<MpvPlayer> mpv(const std::vector<std::string>& options = {"--pause"}) {
        auto player = MpvPlayer::start({first_->string(), second_->string()}, options);
        EXPECT_TRUE(player);
        return player;
    }
    // Connects with a quick re-read of the position, so that a playing track is seen move soon.
    bool connectQuickly(const std::string& wanted = "") { return connect({wanted, 200ms}); }
    // Until mpv is followed with its first file loaded (it may take the bus before that).
    bool followsFirstSong(const std::string& name = "mpv") {
        return follows(name) && runUntil([&] { return followed().track().title == "First Song"; });
    }
    // A quarter of a second leaves room for a seek that lands a little off, yet keeps apart the
    // whole seconds 0, 1, 2 and 3 that the tests wait for.
    bool positionNear(double seconds) const { return std::abs(model_->position() - seconds) < 0.25; }

    SampleAudio audio_;
    std::optional<std::filesystem::path> first_, second_;
};

TEST_F(PlayerModelMpvTest, ReadsWhatMpvPlays) {
    auto player = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());
    const auto& track = followed().track();
    EXPECT_EQ(track.artists, std::vector<std::string>{"Ann"});
    EXPECT_EQ(track.album, "Rivers");
    EXPECT_EQ(track.url, fileUri(*first_));
    ASSERT_TRUE(track.length);
    // An encoded file need not last exactly as long as was asked for, so a tenth of a second is
    // allowed.
    EXPECT_NEAR(*track.length, 4.0, 0.1);
    EXPECT_FALSE(track.trackId.empty());
    EXPECT_FALSE(track.asText);
    EXPECT_EQ(followed().status(), PlaybackStatus::paused);
    EXPECT_EQ(followed().rate(), 1.0);
}

TEST_F(PlayerModelMpvTest, PausedStaysPutASeekJumpsAndPlayingMovesOn) {
    auto player = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());

    ASSERT_TRUE(playerctl("mpv", {"position", "2"}));
    ASSERT_TRUE(runUntil([&] { return positionNear(2.0); }));
    // Where the seek really ended, which may not be exactly 2. The check after the re-read can
    // then be much tighter than positionNear: 0.01 s.
    const double held = model_->position();
    // A change that must be told (the volume) makes the model read the position again.
    notices_.clear();
    ASSERT_TRUE(playerctl("mpv", {"volume", "0.5"}));
    // Waits for a notice about the position that came after the clear, so the comparison below is
    // made after the re-read and not before it.
    ASSERT_TRUE(runUntil([&] { return !notices_.empty() && notices_.back().position; }));
    EXPECT_NEAR(model_->position(), held, 0.01);

    ASSERT_TRUE(playerctl("mpv", {"play"}));
    ASSERT_TRUE(runUntil([&] { return followed().status() == PlaybackStatus::playing; }));
    EXPECT_TRUE(runUntil([&] { return model_->position() > held + 0.3; }));
    // The position is carried on between readings, and must not run past the end of the track.
    EXPECT_LE(model_->position(), *followed().track().length);
}

TEST_F(PlayerModelMpvTest, TheNextTrackIsAnotherTrackFromItsStart) {
    auto player = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());
    // Moves well into the first song, so that a position near 0 afterwards can come from nothing
    // but the change of track.
    ASSERT_TRUE(playerctl("mpv", {"position", "3"}));
    ASSERT_TRUE(runUntil([&] { return positionNear(3.0); }));

    notices_.clear();
    ASSERT_TRUE(playerctl("mpv", {"next"}));
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Second Song"; }));
    // One change of track may bring several notices, so the one that tells of the track need not
    // be the last.
    EXPECT_TRUE(std::any_of(notices_.begin(), notices_.end(), [](const auto& each) { return each.track; }));
    EXPECT_EQ(followed().track().url, fileUri(*second_));
    EXPECT_TRUE(runUntil([&] { return positionNear(0.0); }));
}

// Started as users do, idle on a playlist: every signal comes twice, under two names of one
// connection, and a new file is told by its name before its tags.
TEST_F(PlayerModelMpvTest, APlaylistsNextTrackIsCaughtWhicheverNameIsDriven) {
    auto player = MpvPlayer::startPlaylist({*first_, *second_}, {"--pause"});
    ASSERT_TRUE(player);
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(runUntil([&] { return model_->player() && followed().track().title == "First Song"; }));
    // Commands go to the instance name, whichever of the two names the model follows. The last
    // play comes before next, so the second song is expected to be playing.
    for (const char* step : {"play", "pause", "play", "next"}) ASSERT_TRUE(playerctl(player->instanceName(), {step}));
    // Waits for the title from the tags. The file name that is told first does not end the wait.
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Second Song"; }));
    EXPECT_EQ(followed().track().url, fileUri(*second_));
    EXPECT_EQ(followed().status(), PlaybackStatus::playing);
}

TEST_F(PlayerModelMpvTest, ARateIsHonoured) {
    auto player = mpv({"--pause", "--speed=2"});
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());
    EXPECT_TRUE(runUntil([&] { return followed().rate() == 2.0; }));
}

TEST_F(PlayerModelMpvTest, OpenUriPlaysTheFileAsked) {
    auto player = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());

    std::optional<OpenUriResult> result;
    // The answer comes later through the loop, so result must stay alive until it is there. The
    // lambda holds a reference to it.
    model_->openUri(fileUri(*second_), [&](const OpenUriResult& outcome) { result = outcome; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->opened) << result->message;
    EXPECT_TRUE(runUntil([&] { return followed().track().title == "Second Song"; }));
}

TEST_F(PlayerModelMpvTest, WhenMpvQuitsTheNextOneIsFollowed) {
    auto first = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());
    // Starting at 1 s marks this instance: a position near 1 after the switch shows that its own
    // position was read, not that of the first.
    auto second = mpv({"--pause", "--start=1"});
    ASSERT_TRUE(second);
    // Both must be listed before the first quits. The name check that follows also shows that a
    // paused newcomer does not take over.
    ASSERT_TRUE(runUntil([&] { return model_->players().size() == 2; }));
    EXPECT_EQ(followedName(), "mpv");

    first->quit();
    ASSERT_TRUE(follows(second->instanceName()));
    ASSERT_TRUE(runUntil([&] { return positionNear(1.0); }));
    second->quit();
    EXPECT_TRUE(follows(""));

    // With the others gone the plain name is free again, and a model that had nobody to follow
    // must pick up a newcomer.
    auto third = mpv();
    EXPECT_TRUE(follows("mpv"));
}

TEST_F(PlayerModelMpvTest, TheOnePlayingOrTheOneNamedIsFollowed) {
    auto paused = mpv();
    ASSERT_TRUE(connectQuickly());
    ASSERT_TRUE(followsFirstSong());
    // Without --pause it plays at once. The loop keeps it playing, since the two files together
    // last about 7 s and the steps below may take longer.
    auto playing = mpv({"--loop-playlist"});
    ASSERT_TRUE(playing);
    EXPECT_TRUE(follows(playing->instanceName()));

    // The wanted name is given when connecting, so each choice needs a new model, and the old one
    // is dropped first.
    model_.reset();
    ASSERT_TRUE(connectQuickly("mpv"));
    EXPECT_TRUE(follows(playing->instanceName())) << "an instance of the name, and it plays";
    model_.reset();
    ASSERT_TRUE(connectQuickly(playing->instanceName()));
    EXPECT_TRUE(follows(playing->instanceName()));
    ASSERT_TRUE(playerctl(playing->instanceName(), {"pause"}));
    ASSERT_TRUE(playerctl("mpv", {"play"}));  // "mpv" alone: the first, plain-named one
    // Waits until the model has seen the other one play, otherwise the check below could pass
    // merely because the news had not arrived.
    ASSERT_TRUE(runUntil([&] { return model_->players().size() == 2 && model_->players()[0]->status() == PlaybackStatus::playing; }));
    EXPECT_EQ(followedName(), playing->instanceName()) << "the one named, though the other plays";
}

}  // namespace
}  // namespace quillo::player::testing
