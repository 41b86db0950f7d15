/*
 * Checks which of several players is chosen to be followed, and how a player's name is got from
 * its bus name. Each case of the choice lists players by index; the test builds real MprisPlayer
 * objects from it, gives them their status, and compares the pointer that choosePlayer returns
 * with the expected player's. The name cases are a plain table of bus names and results.
 */
#include "player/MprisPlayer.h"
#include "player/PlayerChoice.h"
#include "player/PlayerName.h"

#include <gtest/gtest.h>

namespace quillo::player {
namespace {

// One player of a case: its name, its status, and when it began to play (the apply order).
struct Seen {
    const char* name;
    PlaybackStatus status;
    // Matters where several play at once: the highest began last.
    uint64_t order = 1;
    // When false the player gets no properties at all, as one that has not answered yet.
    bool known = true;
};

struct ChoiceCase {
    const char* what;
    std::vector<Seen> players;
    // The player followed until now, which the choice may keep or leave.
    int current;         // index, -1 for none
    const char* wanted;  // --player
    int expected;        // index, -1 for none
};

constexpr auto playing = PlaybackStatus::playing;
constexpr auto paused = PlaybackStatus::paused;
constexpr auto stopped = PlaybackStatus::stopped;

// The cases together give the ranking. A wanted name rules out all others first, even the one
// followed. Then comes the followed player if it plays, then the one that began to play last, then
// the followed one when none plays, then a paused one, then the first. So with a at 1 and b at 9,
// both playing, a stays if it was followed. The name b fits b and b.instance7 but not bee.
const ChoiceCase cases[] = {
    {"none there",                         {},                                                      -1, "",    -1},
    {"the only one, stopped",              {{"a", stopped}},                                        -1, "",     0},
    {"one not yet known does not count",   {{"a", playing, 1, false}},                              -1, "",    -1},
    {"the one that plays",                 {{"a", paused}, {"b", playing}},                         -1, "",     1},
    {"the one that began to play last",    {{"a", playing, 5}, {"b", playing, 3}},                  -1, "",     0},
    {"the one followed while it plays",    {{"a", playing, 1}, {"b", playing, 9}},                   0, "",     0},
    {"one that plays over one followed",   {{"a", paused}, {"b", playing}},                          0, "",     1},
    {"the one followed while none plays",  {{"a", stopped}, {"b", paused}},                          0, "",     0},
    {"a paused one before a stopped one",  {{"a", stopped}, {"b", paused}},                         -1, "",     1},
    {"the first when all are stopped",     {{"a", stopped}, {"b", stopped}},                        -1, "",     0},
    {"the one named, though another plays",{{"a", playing}, {"b", paused}},                         -1, "b",    1},
    {"an instance of the one named",       {{"a", playing}, {"b.instance7", paused}},               -1, "b",    1},
    {"of the instances, the one playing",  {{"b", paused}, {"b.instance7", playing}},               -1, "b",    1},
    {"an instance by its whole name",      {{"b", playing}, {"b.instance7", paused}},               -1, "b.instance7", 1},
    {"a prefix is not the name",           {{"bee", playing}},                                      -1, "b",   -1},
    {"the followed one no longer named",   {{"a", playing}, {"b", paused}},                          0, "b",    1},
};

TEST(PlayerChoiceTest, ChoosesWhomToFollow) {
    const auto now = MprisPlayer::Clock::now();
    for (const auto& each : cases) {
        // Keeps the players alive while the list below points to them. Each is on the heap, so its
        // address holds when this vector grows.
        std::vector<std::unique_ptr<MprisPlayer>> owned;
        std::vector<const MprisPlayer*> players;
        for (const auto& seen : each.players) {
            owned.push_back(std::make_unique<MprisPlayer>(std::string("org.mpris.MediaPlayer2.") + seen.name));
            PlayerProperties properties;
            properties.status = seen.status;
            // The order goes in with the status, which is how the player learns when it began to
            // play.
            if (seen.known) owned.back()->apply(properties, now, seen.order);
            players.push_back(owned.back().get());
        }
        // The index becomes a pointer only now, when all players of the case are in the list.
        const MprisPlayer* current = each.current < 0 ? nullptr : players[each.current];
        const MprisPlayer* expected = each.expected < 0 ? nullptr : players[each.expected];
        // Compares addresses: it must be the very player, not one with an equal name.
        EXPECT_EQ(choosePlayer(players, current, each.wanted), expected) << each.what;
    }
}

struct NameCase {
    const char* busName;
    std::optional<std::string> name;
};

// The name is all that follows "org.mpris.MediaPlayer2.", the instance part included. With nothing
// after the last dot, without that dot, or for another kind of bus name, there is none.
TEST(PlayerChoiceTest, PlayerNamesComeFromTheirBusNames) {
    const NameCase cases[] = {
        {"org.mpris.MediaPlayer2.mpv",            "mpv"},
        {"org.mpris.MediaPlayer2.mpv.instance42", "mpv.instance42"},
        {"org.mpris.MediaPlayer2.",               std::nullopt},
        {"org.mpris.MediaPlayer2",                std::nullopt},
        {"org.freedesktop.DBus",                  std::nullopt},
        {":1.42",                                 std::nullopt},
    };
    for (const auto& each : cases) EXPECT_EQ(playerNameOf(each.busName), each.name) << each.busName;
}

}  // namespace
}  // namespace quillo::player
