/*
 * Checks the player model against scripted players on a private session bus: what it reads, whom
 * it follows, what it tells its listener and how it copes when players or the bus go away. A test
 * starts players with a given state, connects the model, changes something and runs the loop until
 * the model shows it. The fixture gathers the notices in notices_, so tests clear them just before
 * the step whose notices they check.
 */
#include "FollowedPlayer.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillo::player::testing {
namespace {

using nlohmann::json;

// The track id is made from the title, so another title is also another track to the model.
// Position starts at 0 and the length is 180 s.
json playerState(const std::string& status, const std::string& title = "Lanterns") {
    return {{"PlaybackStatus", typed("s", status)},
            {"Rate", typed("d", 1.0)},
            {"Position", typed("x", 0)},
            {"Metadata", metadata(title, "Ann", 180000000, "/track/" + title)}};
}

class PlayerModelTest : public FollowedPlayer {
protected:
    // EXPECT is used because ASSERT needs a function that returns void. Where a test cannot go on
    // without the player, it checks the result again itself.
    std::optional<ScriptedPlayer> start(const std::string& name, const json& properties) {
        auto player = ScriptedPlayer::start(name, properties);
        EXPECT_TRUE(player) << name;
        return player;
    }
    // Counts players whose state is known, not those merely listed, so tests can wait for the
    // first reading to be over.
    size_t knownPlayers() const {
        auto players = model_->players();
        return std::count_if(players.begin(), players.end(), [](const auto* player) { return player->isKnown(); });
    }
    // Takes a pointer to the member to look at, so one helper serves each kind of change. It looks
    // at all the notices since the last clear, as one step can bring several.
    bool sawNotice(bool PlayerChanges::*field) const {
        return std::any_of(notices_.begin(), notices_.end(), [&](const auto& each) { return each.*field; });
    }
};

TEST_F(PlayerModelTest, ReadsThePlayersTrackStatusAndPosition) {
    auto player = start("scripted", {{"PlaybackStatus", typed("s", "Paused")},
                                     {"Rate", typed("d", 1.5)},
                                     {"Position", typed("x", 42500000)},
                                     {"Metadata", typed("a{sv}", {{"mpris:trackid", typed("o", "/t/7")},
                                                                  {"xesam:title", typed("s", "河上的灯")},
                                                                  {"xesam:artist", typed("as", json::array({"Ann", "Bo"}))},
                                                                  {"xesam:album", typed("s", "Rivers")},
                                                                  {"xesam:url", typed("s", "file:///music/a.ogg")},
                                                                  {"mpris:length", typed("x", 200000000)},
                                                                  {"xesam:asText", typed("s", "[00:01.00]la")}})}});
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));
    const auto& track = followed().track();
    EXPECT_EQ(track.trackId, "/t/7");
    EXPECT_EQ(track.title, "河上的灯");
    EXPECT_EQ(track.artists, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(track.artistText(), "Ann, Bo");
    EXPECT_EQ(track.album, "Rivers");
    EXPECT_EQ(track.url, "file:///music/a.ogg");
    EXPECT_EQ(track.length, 200.0);
    EXPECT_EQ(track.asText, "[00:01.00]la");
    EXPECT_EQ(followed().status(), PlaybackStatus::paused);
    EXPECT_EQ(followed().rate(), 1.5);
    // From 42500000 microseconds. Exact equality is possible because the player is paused: while
    // it played, the rate of 1.5 would move the position on between the reading and the check.
    EXPECT_EQ(model_->position(), 42.5);
    EXPECT_TRUE(sawNotice(&PlayerChanges::player));
}

TEST_F(PlayerModelTest, FollowsChangesSeeksAndAPositionThatJumpsBack) {
    auto player = start("scripted", playerState("Paused"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));

    // First a jump that is announced, to 50 s, so that the quiet one to 5 s goes backwards and
    // cannot be mistaken for playing on.
    ASSERT_TRUE(player->seeked(50000000));
    ASSERT_TRUE(runUntil([&] { return model_->position() == 50.0; }));
    // Back to 5 s without a Seeked: read again after the next change of any kind.
    ASSERT_TRUE(player->set({{"Position", typed("x", 5000000)}}, false));
    ASSERT_TRUE(player->set({{"Rate", typed("d", 2.0)}}));
    // Both are awaited together because the rate arrives with the signal, while the position needs
    // a further reading.
    ASSERT_TRUE(runUntil([&] { return followed().rate() == 2.0 && model_->position() == 5.0; }));

    notices_.clear();
    ASSERT_TRUE(player->set({{"PlaybackStatus", typed("s", "Playing")}}));
    ASSERT_TRUE(runUntil([&] { return followed().status() == PlaybackStatus::playing; }));
    EXPECT_TRUE(sawNotice(&PlayerChanges::playback));
    // Connecting has already brought notices of its own. After the clear, a change of status must
    // not be told as a change of track.
    EXPECT_FALSE(sawNotice(&PlayerChanges::track));
}

TEST_F(PlayerModelTest, AnotherTrackStartsAtZeroAndLateLyricsAreTheSameTrack) {
    auto player = start("scripted", playerState("Paused", "One"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));
    // Away from 0, so that a track wrongly taken for a new one would show in the position.
    ASSERT_TRUE(player->seeked(30000000));
    ASSERT_TRUE(runUntil([&] { return model_->position() == 30.0; }));

    notices_.clear();
    // The same id, title, artist and length as before, with nothing but the lyrics added. Element
    // 1 is the dictionary inside the typed value.
    json withLyrics = metadata("One", "Ann", 180000000, "/track/One");
    withLyrics[1]["xesam:asText"] = typed("s", "[00:01.00]first line");
    ASSERT_TRUE(player->set({{"Metadata", withLyrics}}));
    ASSERT_TRUE(runUntil([&] { return followed().track().asText.has_value(); }));
    EXPECT_TRUE(sawNotice(&PlayerChanges::metadata));
    EXPECT_FALSE(sawNotice(&PlayerChanges::track));
    EXPECT_EQ(model_->position(), 30.0);

    notices_.clear();
    // A different id and title make it another track. The position is set to 0 in the same step,
    // so a later reading agrees with the expected start.
    ASSERT_TRUE(player->set({{"Position", typed("x", 0)}, {"Metadata", metadata("Two", "Bo", 90000000, "/track/Two")}}));
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Two"; }));
    EXPECT_TRUE(sawNotice(&PlayerChanges::track));
    // The lyrics belong to the track before and must not be carried over to one that brings none.
    EXPECT_FALSE(followed().track().asText);
    EXPECT_EQ(model_->position(), 0.0);
}

// mpv-mpris tells a new file by its name alone, sends every signal twice, and its tags a moment
// later: that is one track from where the player said it is, not another one from 0.
TEST_F(PlayerModelTest, AFileNamedFirstAndTaggedLaterIsOneTrack) {
    auto player = start("scripted", playerState("Paused", "One"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));
    // The id and the address are the same in both tellings. The last part of the address decodes
    // to "Salt & Sugar.mp3", just the title told first, which marks that title as a file name
    // standing in for the tags.
    const auto file = [](const json& title, json artists) {
        return typed("a{sv}", {{"mpris:trackid", typed("o", "/1")}, {"xesam:title", title},
                               {"xesam:artist", typed("as", std::move(artists))},
                               {"xesam:url", typed("s", "file:///music/Salt%20%26%20Sugar.mp3")}});
    };
    // Cleared before the first telling, which must count as another track because the player was
    // at "One" until now.
    notices_.clear();
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(player->set({{"Metadata", file(typed("s", "Salt & Sugar.mp3"), json::array())}}));
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Salt & Sugar.mp3"; }));
    EXPECT_TRUE(sawNotice(&PlayerChanges::track));
    // Moves to 2 s between the two tellings, so a restart on the second one would be seen as a
    // position of 0.
    ASSERT_TRUE(player->seeked(2000000));
    ASSERT_TRUE(runUntil([&] { return model_->position() == 2.0; }));

    notices_.clear();
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(player->set({{"Metadata", file(typed("s", "Salt & Sugar"), json::array({"Mira Vale"}))}}));
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Salt & Sugar"; }));
    EXPECT_TRUE(sawNotice(&PlayerChanges::metadata));
    // Title and artist both changed, yet this is news about the same track. The position of 2 s
    // below must survive it too.
    EXPECT_FALSE(sawNotice(&PlayerChanges::track));
    EXPECT_EQ(model_->position(), 2.0);
}

TEST_F(PlayerModelTest, InvalidatedPropertiesAreReadAgain) {
    auto player = start("scripted", playerState("Paused", "One"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));
    // The value changes without being told, and the invalidation that follows gives just the
    // property's name. The new title can therefore be known by asking the player alone.
    ASSERT_TRUE(player->set({{"Metadata", metadata("Two", "Bo", 90000000, "/track/Two")}}, false));
    ASSERT_TRUE(player->send({{"invalidate", {"Metadata"}}}));
    EXPECT_TRUE(runUntil([&] { return followed().track().title == "Two"; }));
}

struct ChoiceCase {
    const char* name;
    const char* wanted;       // --player
    const char* firstStatus;  // of "alpha", which is there first
    const char* secondStatus; // of "beta.instance2", which comes later
    // What followedName gives when both players are known.
    const char* followed;     // "" for none
};

// A wanted name matches a whole name or the part before ".instance": "beta" finds
// "beta.instance2", while "bet" finds nothing, and then nobody is followed even though both play.
// Without a wanted name, a stopped "alpha" keeps its place against a paused newcomer, since only
// playing wins it over.
const ChoiceCase choiceCases[] = {
    {"the one playing, though it came later", "",           "Paused",  "Playing", "beta.instance2"},
    {"the first when both play",              "",           "Playing", "Playing", "alpha"},
    {"the one followed while none plays",     "",           "Stopped", "Paused",  "alpha"},
    {"the first when none plays",             "",           "Paused",  "Paused",  "alpha"},
    {"the one named, though another plays",   "beta",       "Playing", "Paused",  "beta.instance2"},
    {"an instance by its whole name",         "beta.instance2", "Playing", "Paused", "beta.instance2"},
    {"the name, not a prefix of it",          "bet",        "Playing", "Playing", ""},
    {"the one named, exactly",                "alpha",      "Paused",  "Playing", "alpha"},
};

TEST_F(PlayerModelTest, ChoosesThePlayerToFollow) {
    for (const auto& each : choiceCases) {
        SCOPED_TRACE(each.name);
        // Each case gets a bus of its own, so no player of the case before can be on it. The model
        // goes first because it is connected to the old bus.
        model_.reset();
        bus_.reset();
        std::string error;
        bus_ = PrivateSessionBus::start(error);
        ASSERT_TRUE(bus_) << error;

        auto alpha = start("alpha", playerState(each.firstStatus));
        ASSERT_TRUE(connect({each.wanted}));
        // alpha must be known before beta starts. Otherwise which of them came first, on which
        // several cases rest, would be left to chance.
        ASSERT_TRUE(runUntil([&] { return knownPlayers() == 1; }));
        auto beta = start("beta.instance2", playerState(each.secondStatus));
        ASSERT_TRUE(runUntil([&] { return knownPlayers() == 2; }));
        // Compared without waiting further: the choice must already be right when the second
        // player becomes known.
        EXPECT_EQ(followedName(), each.followed);
    }
}

// What a command waits for before it shows anything: every player already on the bus answered
// its first reading, or failed it (it is asked again later, without holding anything up).
TEST_F(PlayerModelTest, HasHeardFromAllOnceEachPlayerThereAnsweredOrFailed) {
    auto answering = start("answering", playerState("Paused"));
    auto failing = start("failing", playerState("Playing", "Other"));
    // The failure is arranged before connecting, so it meets the model's first reading.
    ASSERT_TRUE(answering && failing && failing->send({{"failGetAll", 1}}));
    ASSERT_TRUE(connect());
    // No loop has run since connecting, so nothing can have been heard. Saying yes here would let
    // a command report that there is no player too early.
    EXPECT_FALSE(model_->hasHeardFromAll()) << "before the bus listed them";
    ASSERT_TRUE(runUntil([&] { return model_->hasHeardFromAll(); }));
    // "failing" is the one that plays, but its state could not be read, so it is not yet a choice.
    // Once asked again it wins, as the last line checks.
    EXPECT_EQ(followedName(), "answering");
    EXPECT_EQ(knownPlayers(), 1u);
    EXPECT_TRUE(follows("failing")) << "asked again, and playing";
}

TEST_F(PlayerModelTest, APlayerThatLeavesGivesWayToTheNext) {
    auto alpha = start("alpha", playerState("Playing"));
    auto beta = start("beta", playerState("Paused", "Other"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("alpha"));

    // Both ways of going are tried: alpha quits, and beta is told to release. Each must be noticed
    // and told as a change of player.
    notices_.clear();
    alpha->quit();
    ASSERT_TRUE(follows("beta"));
    EXPECT_TRUE(sawNotice(&PlayerChanges::player));
    EXPECT_EQ(followed().track().title, "Other");

    notices_.clear();
    ASSERT_TRUE(beta->send({{"release", true}}));
    ASSERT_TRUE(follows(""));
    EXPECT_TRUE(sawNotice(&PlayerChanges::player));
    // With nobody followed the position is 0, not the last one known.
    EXPECT_EQ(model_->position(), 0.0);

    // The model must still be listening after it has been left without a player.
    auto gamma = start("gamma", playerState("Playing", "Third"));
    ASSERT_TRUE(follows("gamma"));
    EXPECT_EQ(followed().track().title, "Third");
}

// A player not followed that floods the bus has its signals read after the followed one's, and
// past a few of them its state asked for instead: what it says last is still what is known.
TEST_F(PlayerModelTest, APlayerThatFloodsTheBusIsKnownAsItIsAndTheFollowedOneHeard) {
    auto alpha = start("alpha", playerState("Playing"));
    auto beta = start("beta", playerState("Paused", "Flood"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("alpha"));
    // beta has to be known before the flood, so that its first reading plays no part in what is
    // tested.
    ASSERT_TRUE(runUntil([&] { return knownPlayers() == 2; }));
    ASSERT_TRUE(beta->send({{"flood", 2}}));
    // Sent after the flood has been ordered: the followed player's news must get through all the
    // same.
    ASSERT_TRUE(alpha->set({{"Metadata", metadata("Next", "Ann", 180000000, "/track/Next")}}));
    ASSERT_TRUE(runUntil([&] { return followed().track().title == "Next"; }));
    EXPECT_EQ(followedName(), "alpha");
    // alpha has to pause first. While it plays it keeps its place, and beta would not be followed
    // however well it was heard.
    ASSERT_TRUE(alpha->set({{"PlaybackStatus", typed("s", "Paused")}}));
    ASSERT_TRUE(beta->set({{"PlaybackStatus", typed("s", "Playing")}, {"Metadata", metadata("After", "Bo", 180000000, "/track/After")}}));
    ASSERT_TRUE(follows("beta"));
    // The title set last, not "Flood" and not one from the flood itself.
    EXPECT_EQ(followed().track().title, "After");
}

TEST_F(PlayerModelTest, OpenUriTellsWhatBecameOfIt) {
    ASSERT_TRUE(connect());
    std::optional<OpenUriResult> result;
    // Used for each request in turn. result is emptied before every further one, or the wait would
    // end at once on the answer before.
    auto keep = [&](const OpenUriResult& outcome) { result = outcome; };

    // With no player the callback must still be called, with a reason that can be shown to the
    // user.
    model_->openUri("file:///music/a.ogg", keep);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->opened);
    EXPECT_EQ(result->message, "no player is there to open it");

    auto player = start("scripted", playerState("Playing"));
    ASSERT_TRUE(follows("scripted"));
    result.reset();
    model_->openUri("file:///music/a.ogg", keep);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->opened);
    EXPECT_EQ(result->message, "");

    ASSERT_TRUE(player->send({{"openUri", "refuse"}}));
    result.reset();
    model_->openUri("file:///music/b.ogg", keep);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->opened);
    // The message names the player and carries its own words, so both the model's part and the
    // player's are checked.
    EXPECT_EQ(result->message, "scripted could not open it: cannot open file:///music/b.ogg");

    result.reset();
    // The byte 0xFF is never valid in UTF-8, and D-Bus strings must be UTF-8, so this address
    // cannot be sent. The caller must get an answer even so. The wording is left open.
    model_->openUri("file:///music/\xFF.ogg", keep);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->opened);
}

TEST_F(PlayerModelTest, TheListenerMayDestroyTheModel) {
    auto player = start("scripted", playerState("Playing"));
    ASSERT_TRUE(connect());
    // The model is destroyed while it is calling its listener, so after that call it must not
    // touch its own members again.
    model_->setListener([&](const PlayerChanges&) { model_.reset(); });
    EXPECT_TRUE(runUntil([&] { return !model_; }));
    // The loop goes on without it.
    bool ran = false;
    // Work posted afterwards must still run, which shows that the model's end left the loop in
    // working order.
    loop_->post([&] { ran = true; });
    EXPECT_TRUE(runUntil([&] { return ran; }));
}

TEST_F(PlayerModelTest, ABusThatGoesAwayLeavesNoPlayer) {
    auto player = start("scripted", playerState("Playing"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));
    notices_.clear();
    bus_->stop();
    // Loss of the connection and loss of the player have to be seen together: player is checked
    // without a further wait. The model itself stays alive and can still be asked.
    ASSERT_TRUE(runUntil([&] { return !model_->isConnected(); }));
    EXPECT_EQ(model_->player(), nullptr);
    EXPECT_TRUE(sawNotice(&PlayerChanges::player));
}

TEST_F(PlayerModelTest, WithoutASessionBusThereIsNoModel) {
    // The environment belongs to the whole process, so the address is kept and put back after the
    // loop for whatever runs next.
    const std::string address = bus_->address();
    struct Case {
        const char* name;
        std::optional<std::string> address;
        const char* said;
    } cases[] = {
        {"no address at all", std::nullopt, "DBUS_SESSION_BUS_ADDRESS is not set"},
        {"an address where no bus is", "unix:path=/nonexistent/quillo-bus", "no D-Bus session bus"},
    };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // No value means that the variable is removed altogether, which is a different case from
        // an address that leads nowhere.
        if (each.address) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", each.address->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        std::string error;
        // EXPECT and not ASSERT: leaving the test here would skip the lines that put the
        // environment back.
        EXPECT_FALSE(PlayerModel::connect(loop_, {}, error));
        // Looks for a part of the message, so the rest of its wording may change. The error is
        // printed if the part is not there.
        EXPECT_NE(error.find(each.said), std::string::npos) << error;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    if (runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace quillo::player::testing
