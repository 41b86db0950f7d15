/*
 * Sends a followed player's model malformed, missing and oversized properties, and checks that the
 * bad part is dropped or cut while the rest stays usable. The table of bad inputs runs against one
 * player and one model, so state carries over from case to case, and a seek after each input shows
 * when the model has dealt with it. Two more tests cover a player whose first read fails and one
 * connection that owns two names.
 */
#include "FollowedPlayer.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillo::player::testing {
namespace {

using nlohmann::json;

// The healthy state the tests start from. Times are in microseconds, so 180000000 is the 180.0 s
// the checks expect. Paused matters: the position then stands still and can be compared exactly.
json pausedTrack() {
    return {{"PlaybackStatus", typed("s", "Paused")},
            {"Rate", typed("d", 1.0)},
            {"Position", typed("x", 0)},
            {"Metadata", metadata("Lanterns", "Ann", 180000000)}};
}

// Element 1 of what metadata returns is the dictionary without its type. One field is replaced
// there and the whole is wrapped again as a{sv}, so the other fields stay good and can show that
// one bad field does not spoil them.
json metadataWith(const std::string& key, const json& value) {
    json fields = metadata("Lanterns", "Ann", 180000000)[1];
    fields[key] = value;
    return typed("a{sv}", fields);
}

json metadataWithout(const std::string& key) {
    json fields = metadata("Lanterns", "Ann", 180000000)[1];
    fields.erase(key);
    return typed("a{sv}", fields);
}

// Looks at lead and continuation bytes, which is enough to notice a text cut in the middle of a
// character. An empty text passes.
bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 歌 starts with 0xE6, and 0xE6 >> 4 is
        // 0xE, so 3 bytes. A continuation byte or 0xFF in this place matches no form and gives 0.
        const size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        // The second half catches a last character that lacks some of its bytes, and keeps the
        // loop below inside the text.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

struct BadInput {
    const char* name;
    json properties;  // sent with PropertiesChanged
    // Runs once the model has taken the input in, so it can compare at once without waiting.
    std::function<void(const MprisPlayer& player)> check;
};

const std::vector<BadInput>& badInputs() {
    using P = PlayerProperties;
    // The order counts. A bad field inside Metadata comes out empty, but a property that is
    // unusable as a whole leaves the earlier value: "metadata that is no dictionary" expects the
    // Lanterns and Ann of the case before it, and the bad statuses expect the paused set at the
    // start.
    static const std::vector<BadInput> cases = {
        {"a title of the wrong type", {{"Metadata", metadataWith("xesam:title", typed("i", 5))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().title, ""); EXPECT_EQ(p.track().artistText(), "Ann"); }},
        {"no title at all", {{"Metadata", metadataWithout("xesam:title")}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().title, ""); EXPECT_EQ(p.track().length, 180.0); }},
        {"one artist as a plain string", {{"Metadata", metadataWith("xesam:artist", typed("s", "Solo"))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().artists, std::vector<std::string>{"Solo"}); }},
        {"artists as bytes", {{"Metadata", metadataWith("xesam:artist", typed("ay", {65, 66}))}},
         [](const MprisPlayer& p) { EXPECT_TRUE(p.track().artists.empty()); }},
        {"ten thousand artists", {{"Metadata", metadataWith("xesam:artist", typed("as", std::vector<std::string>(10000, "A")))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().artists.size(), P::maximumArtists); }},
        {"a huge title cut at a character", {{"Metadata", metadataWith("xesam:title", typed("s*", {"歌", 400000}))}},
         [](const MprisPlayer& p) {
             EXPECT_LE(p.track().title.size(), P::maximumNameBytes);
             // A character has at most 4 bytes, so cutting at a character boundary gives up at
             // most 3 of the allowed bytes. A shorter title would mean that more was thrown away
             // than needed.
             EXPECT_GT(p.track().title.size(), P::maximumNameBytes - 4);
             EXPECT_TRUE(isUtf8(p.track().title));
         }},
        {"a huge address", {{"Metadata", metadataWith("xesam:url", typed("s*", {"file:///a/", 100000}))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().url, ""); EXPECT_EQ(p.track().title, "Lanterns"); }},
        {"huge lyrics", {{"Metadata", metadataWith("xesam:asText", typed("s*", {"[00:01.00]la\n", 200000}))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().asText); }},
        {"lyrics as bytes that are no UTF-8", {{"Metadata", metadataWith("xesam:asText", typed("ay", {0xFF, 0xFE, 0x41}))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().asText); }},
        {"a length of 0", {{"Metadata", metadataWith("mpris:length", typed("x", 0))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().length); }},
        {"a negative length", {{"Metadata", metadataWith("mpris:length", typed("x", -5000000))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().length); }},
        {"a length as unsigned", {{"Metadata", metadataWith("mpris:length", typed("t", 3000000))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().length, 3.0); }},
        {"a length beyond 64 signed bits", {{"Metadata", metadataWith("mpris:length", typed("t", 18446744073709551615ull))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().length); }},
        {"a length as text", {{"Metadata", metadataWith("mpris:length", typed("s", "180"))}},
         [](const MprisPlayer& p) { EXPECT_FALSE(p.track().length); EXPECT_EQ(p.track().title, "Lanterns"); }},
        {"a track id as a string", {{"Metadata", metadataWith("mpris:trackid", typed("s", "/x/1"))}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().trackId, "/x/1"); }},
        {"metadata that is no dictionary", {{"Metadata", typed("s", "Lanterns")}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.track().title, "Lanterns"); EXPECT_EQ(p.track().artistText(), "Ann"); }},
        {"a status of the wrong type", {{"PlaybackStatus", typed("i", 1)}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.status(), PlaybackStatus::paused); }},
        {"a status nobody knows", {{"PlaybackStatus", typed("s", "Dancing")}},
         [](const MprisPlayer& p) { EXPECT_EQ(p.status(), PlaybackStatus::paused); }},
        {"a rate of 0", {{"Rate", typed("d", 0.0)}}, [](const MprisPlayer& p) { EXPECT_EQ(p.rate(), 1.0); }},
        {"a rate as text", {{"Rate", typed("s", "fast")}}, [](const MprisPlayer& p) { EXPECT_EQ(p.rate(), 1.0); }},
    };
    return cases;
}

class PlayerModelBadInputTest : public FollowedPlayer {};

TEST_F(PlayerModelBadInputTest, WhatAPlayerSendsWrongIsLeftOutOrBounded) {
    auto player = ScriptedPlayer::start("scripted", pausedTrack());
    ASSERT_TRUE(player);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(follows("scripted"));

    // In microseconds, and different for each case, so a position left from the case before cannot
    // be taken for the new one. At 0.1 s a case the 20 cases end at 2 s, below 3 s, the shortest
    // length a case sets.
    long long witness = 0;
    for (const auto& each : badInputs()) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(player->set(each.properties));
        // A seek that must come after it: once the model has it, it has had the bad input too.
        witness += 100000;
        ASSERT_TRUE(player->seeked(witness));
        ASSERT_TRUE(runUntil([&] { return model_->player() && model_->position() == witness / 1e6; }))
            << model_->position();
        each.check(followed());
    }
    // None of the bad inputs may have cost the player its place.
    EXPECT_EQ(followedName(), "scripted");
}

// The player of that name among those the model knows, or null.
const MprisPlayer* knownAs(const PlayerModel& model, const std::string& name) {
    // A player can be listed before its state has been read, hence the test of isKnown as well as
    // of the name.
    for (const MprisPlayer* player : model.players())
        if (player->name() == name && player->isKnown()) return player;
    return nullptr;
}

TEST_F(PlayerModelBadInputTest, APlayerWhoseFirstReadFailsIsAskedAgainAndHeardMeanwhile) {
    auto mute = ScriptedPlayer::start("mute", pausedTrack());
    auto late = ScriptedPlayer::start("late", pausedTrack());
    ASSERT_TRUE(mute && late);
    // Both must be told to fail before the model connects, or the first read could succeed. late
    // recovers after one failure, while mute is given so many that its signals have to make it
    // known.
    ASSERT_TRUE(mute->send({{"failGetAll", 1000}}) && late->send({{"failGetAll", 1}}));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(runUntil([&] { return knownAs(*model_, "late"); })) << "never asked again";
    EXPECT_EQ(knownAs(*model_, "late")->track().title, "Lanterns");

    // Playing, so that mute is preferred to late, which is known by now but paused.
    json playing = pausedTrack();
    playing["PlaybackStatus"] = typed("s", "Playing");
    playing["Metadata"] = metadata("Heard", "Bo", 120000000);
    ASSERT_TRUE(mute->set(playing));
    ASSERT_TRUE(follows("mute")) << "its signals matched nothing";
    EXPECT_EQ(followed().track().title, "Heard");
}

TEST_F(PlayerModelBadInputTest, TwoNamesOfOneConnectionAreOnePlayer) {
    json playing = pausedTrack();
    playing["PlaybackStatus"] = typed("s", "Playing");
    auto player = ScriptedPlayer::start("twin", playing);
    ASSERT_TRUE(player);
    // The second name is taken before the model connects, so the model finds both names on the bus
    // from the start.
    ASSERT_TRUE(player->send({{"alsoName", "twin.instance7"}}));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(runUntil([&] { return model_->player() && model_->player()->status() == PlaybackStatus::playing; }));
    // Either name would do, so the one chosen is kept to compare with rather than written out
    // here.
    const std::string name = followedName();
    // Were the two names kept as two players, the one not updated would still count as playing and
    // be followed in place of this one.
    ASSERT_TRUE(player->set({{"PlaybackStatus", typed("s", "Paused")}}));
    ASSERT_TRUE(runUntil([&] { return model_->player() && model_->player()->status() == PlaybackStatus::paused; }))
        << "the other name still plays";
    EXPECT_EQ(followedName(), name);
    for (const MprisPlayer* each : model_->players()) EXPECT_EQ(each->name(), name) << "a twin listed";
}

}  // namespace
}  // namespace quillo::player::testing
