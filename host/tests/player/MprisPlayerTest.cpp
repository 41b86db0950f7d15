// A player's position as its messages tell it, in the order the model asked and heard them.
#include "player/MprisPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quillo::player {
namespace {

using Clock = MprisPlayer::Clock;

// The track id comes from the title, so the same title told twice is the same track. Paused, so
// that the position stands still.
PlayerProperties trackNamed(const std::string& title) {
    PlayerProperties properties;
    properties.status = PlaybackStatus::paused;
    properties.metadata.emplace();
    properties.metadata->title = title;
    properties.metadata->trackId = "/track/" + title;
    return properties;
}

// Sets the position alone; without metadata it cannot be taken for news of a track.
PlayerProperties positionAt(double seconds) {
    PlayerProperties properties;
    properties.position = seconds;
    return properties;
}

// One message to the player. Its place in the list is when it was heard, its order when it was
// asked for or sent, and the two may differ.
struct Heard {
    uint64_t order;  // a reply's is that of its asking
    std::function<void(MprisPlayer&, uint64_t order)> message;
};

TEST(MprisPlayer, APositionAskedForBeforeANewTrackOrASeekIsOld) {
    // One time for every message and for the question, so that only the order can change the
    // result.
    const auto now = Clock::now();
    const auto track = [now](const char* title) {
        return [=](MprisPlayer& p, uint64_t order) { p.apply(trackNamed(title), now, order); };
    };
    const auto reading = [now](double seconds) {
        return [=](MprisPlayer& p, uint64_t order) { p.apply(positionAt(seconds), now, order); };
    };
    const auto seek = [now](double seconds) { return [=](MprisPlayer& p, uint64_t order) { p.seeked(seconds, now, order); }; };
    const struct {
        const char* name;
        std::vector<Heard> heard;  // in the order they came
        double position;
    } cases[] = {
        {"a reading of the same track", {{1, track("A")}, {2, reading(1.5)}}, 1.5},
        {"asked during A, heard after B began", {{1, track("A")}, {3, track("B")}, {2, reading(1.9)}}, 0.0},
        {"asked after B began", {{1, track("A")}, {2, track("B")}, {3, reading(0.4)}}, 0.4},
        {"asked before a seek, heard after it", {{1, track("A")}, {3, seek(30.0)}, {2, reading(1.0)}}, 30.0},
        {"asked after a seek", {{1, track("A")}, {2, seek(30.0)}, {3, reading(30.2)}}, 30.2},
        {"the same track told again", {{1, track("A")}, {3, track("A")}, {2, reading(1.2)}}, 1.2},
    };
    // A reading counts only if its order is later than the last new track or seek. With B at 3,
    // the reading of 1.9 asked at 2 belongs to A and is dropped, leaving 0.0. A told again at 3 is
    // no new track, so the reading asked at 2 still counts and gives 1.2.
    for (const auto& c : cases) {
        MprisPlayer player("org.mpris.MediaPlayer2.test");
        for (const auto& each : c.heard) each.message(player, each.order);
        EXPECT_DOUBLE_EQ(player.positionAt(now), c.position) << c.name;
    }
}

}  // namespace
}  // namespace quillo::player
