#include "LFLrclibController.h"

#include "LrclibSiteTest.h"
#include "platform/net/RunLoop.h"
#include "sample-site/SampleSite.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using testing::ElementsAreArray;
namespace faults = sample_site::lrclib;

enum class Found { synced, plain, instrumental, nothing };

// One lookup and all that is expected of it. The requests are still percent-encoded, and both
// lists are compared in order and in full.
struct Row {
    const char* what;
    LrclibTrack track;
    std::vector<std::string> requests;  // as the stand-in received them, without "/api/"
    Found found;
    std::vector<std::string> ids;  // of the candidates, in order
};

const char* kNorthboundFirstLine = "Steel and steam along the coast";

// Puts a recorded answer into the same words as the expected kind, so that a mismatch prints
// readably. The order of the tests matters: a missing text means nothing was found, while an empty
// one stands for an instrumental. "no candidates" matches no expected kind, so a text that comes
// without a candidate fails the row. Synced or plain is decided by the first candidate alone.
std::string kindOf(const RecordingOwner::Answer& answer) {
    if (!answer.lyricsText) return "nothing";
    if (answer.lyricsText->empty()) return "instrumental";
    if (answer.candidates.empty()) return "no candidates";
    return answer.candidates.front()->lyrics()->state() == TRV_LYRICS_STATE_OKAY ? "synced" : "plain";
}

std::string kindOf(Found found) {
    switch (found) {
        case Found::synced: return "synced";
        case Found::plain: return "plain";
        case Found::instrumental: return "instrumental";
        case Found::nothing: return "nothing";
    }
    return "";
}

// The record ids of the candidates, from their addresses BASE/api/get/ID.
std::vector<std::string> idsOf(const TRVSongList& candidates, const std::string& base) {
    std::vector<std::string> ids;
    for (const auto& candidate : candidates) {
        const auto url = candidate->lyrics()->url();
        const std::string text = url ? url->absoluteString() : "none";
        // The 9 is the length of "/api/get/". An address of another form is kept whole, so that a
        // failure shows it instead of a wrongly cut id.
        ids.push_back(text.starts_with(base + "/api/get/") ? text.substr(base.size() + 9) : text);
    }
    return ids;
}

class LrclibFind : public LrclibSiteTest {
protected:
    void check(const Row& row, LrclibLimits limits = LrclibLimits()) {
        // The failures of all rows come from the same few lines below; the trace tells which row
        // they belong to.
        SCOPED_TRACE(row.what);
        // Both resets come before the lookup: requests() must hold this row's requests alone, and
        // the owner this row's answer alone.
        site().resetCounts();
        owner = std::make_shared<RecordingOwner>();
        const RecordingOwner::Answer& answer = lookUp(row.track, limits);
        EXPECT_THAT(requests(), ElementsAreArray(row.requests));
        EXPECT_EQ(kindOf(answer), kindOf(row.found));
        EXPECT_THAT(idsOf(answer.candidates, base()), ElementsAreArray(row.ids));
    }
};

// Each row lists the whole exchange, so a request too many fails just as one too few does. The
// rows walk through the stages: a get with the fields that are known, a search by names, a search
// by words with the artist before the title, then the variants. The first stage that yields a
// usable record is the last one asked.
TEST_F(LrclibFind, AsksTheDatabaseUntilARecordIsFound) {
    // Durations go out as whole numbers, 215.4 as 215, and an empty album or a duration of 0 is
    // left out of the query. Without an artist the lookup starts with the search, and "Northbound
    // Train (Live)" reaches record 1 only through the variant without its bracket. "Song" has no
    // variant that differs from it, so its lookup ends after two searches.
    const Row rows[] = {
        {"an exact hit", {"Northbound Train", "Ada Stone", "Night Lines", 215},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone&album_name=Night%20Lines&duration=215"},
         Found::synced, {"1"}},
        {"2 s off: still the same track", {"Northbound Train", "Ada Stone", "Night Lines", 217},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone&album_name=Night%20Lines&duration=217"},
         Found::synced, {"1"}},
        {"3 s off: not the same, but the nearest of a search", {"Northbound Train", "Ada Stone", "Night Lines", 218},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone&album_name=Night%20Lines&duration=218",
          "search?track_name=Northbound%20Train&artist_name=Ada%20Stone"},
         Found::synced, {"1"}},
        {"no album", {"Northbound Train", "Ada Stone", std::nullopt, 215.4},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=215"}, Found::synced, {"1"}},
        {"no duration", {"Northbound Train", "Ada Stone", "", 0},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone"}, Found::synced, {"1"}},
        {"a duration the server refuses is left out", {"Northbound Train", "Ada Stone", std::nullopt, 3600.5},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone"}, Found::synced, {"1"}},
        {"404, then the search by names", {"Northbound Train", "Ada Stone", "Another Album", 215},
         {"get?track_name=Northbound%20Train&artist_name=Ada%20Stone&album_name=Another%20Album&duration=215",
          "search?track_name=Northbound%20Train&artist_name=Ada%20Stone"},
         Found::synced, {"1"}},
        {"then the search by words", {"Northbound", "Ada Stone Train", std::nullopt, 0},
         {"get?track_name=Northbound&artist_name=Ada%20Stone%20Train",
          "search?track_name=Northbound&artist_name=Ada%20Stone%20Train", "search?q=Ada%20Stone%20Train%20Northbound"},
         Found::synced, {"1"}},
        {"a title alone: no get, which needs an artist", {"Paper Letters", "", std::nullopt, 188},
         {"search?track_name=Paper%20Letters"}, Found::plain, {"3"}},
        {"a title alone, then by words and its variants", {"Northbound Train (Live)", "", std::nullopt, 215},
         {"search?track_name=Northbound%20Train%20%28Live%29", "search?q=Northbound%20Train%20%28Live%29",
          "search?track_name=Northbound%20Train"},
         Found::synced, {"1"}},
        {"a title alone takes no record of another title", {"Song", "", std::nullopt, 0},
         {"search?track_name=Song", "search?q=Song"}, Found::nothing, {}},
        {"the server's normalisation", {"cafe deja-vu", "LEA MARTIN", std::nullopt, 0},
         {"get?track_name=cafe%20deja-vu&artist_name=LEA%20MARTIN"}, Found::synced, {"6"}},
        {"Chinese names", {"晚风", "林远舟", std::nullopt, 245},
         {"get?track_name=%E6%99%9A%E9%A3%8E&artist_name=%E6%9E%97%E8%BF%9C%E8%88%9F&duration=245"},
         Found::synced, {"5"}},
    };
    for (const Row& row : rows) check(row);
}

// Six is the sum of three requests for the names as given and one search for each variant, of
// which LrclibVariants makes at most three.
TEST_F(LrclibFind, TriesTheVariantsOfTheNamesAtMostSixRequestsInAll) {
    // The three requests that the names as given cost when nothing matches. The arguments must
    // already be percent-encoded; q is the artist, a space and the title.
    const auto misses = [](const std::string& t, const std::string& a, const std::string& q) {
        return std::vector<std::string>{"get?track_name=" + t + "&artist_name=" + a,
                                        "search?track_name=" + t + "&artist_name=" + a, "search?q=" + q};
    };
    // first is taken by value, so the lambda extends its own copy and returns that.
    const auto with = [](std::vector<std::string> first, std::vector<std::string> more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // Every row ends in this search, since the cuts bring each of the names down to "River Road"
    // by "Mara Lin".
    const std::string found = "search?track_name=River%20Road&artist_name=Mara%20Lin";
    // The first four rows need one extra search each: a step that changes nothing repeats the
    // names or an earlier variant and is dropped. In the last row each step changes something, so
    // its variants take the fourth, fifth and sixth requests.
    const Row rows[] = {
        {"featured artists", {"River Road (feat. Tom Ash)", "Mara Lin feat. Tom Ash"},
         with(misses("River%20Road%20%28feat.%20Tom%20Ash%29", "Mara%20Lin%20feat.%20Tom%20Ash",
                     "Mara%20Lin%20feat.%20Tom%20Ash%20River%20Road%20%28feat.%20Tom%20Ash%29"),
              {found}),
         Found::synced, {"10"}},
        {"a bracketed part", {"River Road (Live)", "Mara Lin"},
         with(misses("River%20Road%20%28Live%29", "Mara%20Lin", "Mara%20Lin%20River%20Road%20%28Live%29"), {found}),
         Found::synced, {"10"}},
        {"a dashed part", {"River Road - 2011 Remaster", "Mara Lin"},
         with(misses("River%20Road%20-%202011%20Remaster", "Mara%20Lin", "Mara%20Lin%20River%20Road%20-%202011%20Remaster"),
              {found}),
         Found::synced, {"10"}},
        {"a colon", {"River Road: Reprise", "Mara Lin"},
         with(misses("River%20Road%3A%20Reprise", "Mara%20Lin", "Mara%20Lin%20River%20Road%3A%20Reprise"), {found}),
         Found::synced, {"10"}},
        {"all three, the sixth request finds it", {"River Road: Reprise (Live)", "Mara Lin ft. Tom Ash"},
         with(misses("River%20Road%3A%20Reprise%20%28Live%29", "Mara%20Lin%20ft.%20Tom%20Ash",
                     "Mara%20Lin%20ft.%20Tom%20Ash%20River%20Road%3A%20Reprise%20%28Live%29"),
              {"search?track_name=River%20Road%3A%20Reprise%20%28Live%29&artist_name=Mara%20Lin",
               "search?track_name=River%20Road%3A%20Reprise&artist_name=Mara%20Lin", found}),
         Found::synced, {"10"}},
    };
    for (const Row& row : rows) check(row);
}

// Against a track of 200 s, durations from 198 to 202 are nearest, then those from 190 to 210. The
// expected order runs mostly against the ids, so sorting by id alone could not pass.
TEST_F(LrclibFind, RanksSyncedThenNearThenSameNamesThenLowerId) {
    // 17's synced lyrics end 10.6 s past the track's end: it counts as plain.
    check({"ranking", {"Harbour Lights", "Nell Quay", "Unknown Album", 200},
           {"get?track_name=Harbour%20Lights&artist_name=Nell%20Quay&album_name=Unknown%20Album&duration=200",
            "search?track_name=Harbour%20Lights&artist_name=Nell%20Quay"},
           Found::synced, {"15", "16", "14", "13", "12", "11", "17"}});
    const auto& candidates = owner->answers.front().candidates;
    // Stops the test here if the list is shorter, since index 5 is read below.
    ASSERT_EQ(candidates.size(), 7u);
    // Index 5 is record 11 and the last is 17. Their equal text and state show that 17 is offered
    // with its plain lyrics, not with the synced ones that run too long.
    EXPECT_EQ(candidates.back()->lyrics()->absoluteString(), candidates[5]->lyrics()->absoluteString());
    EXPECT_EQ(candidates.back()->lyrics()->state(), candidates[5]->lyrics()->state());
}

// An instrumental record ends the lookup at the get, for it has something to show. A record
// without lyrics does not: the lookup goes on through both searches and still ends with nothing.
TEST_F(LrclibFind, AnswersWhatTheRecordHolds) {
    const Row rows[] = {
        {"instrumental", {"Interlude for Strings", "Ada Stone", std::nullopt, 94},
         {"get?track_name=Interlude%20for%20Strings&artist_name=Ada%20Stone&duration=94"}, Found::instrumental, {"2"}},
        {"plain lyrics only", {"Paper Letters", "June Hale", std::nullopt, 188},
         {"get?track_name=Paper%20Letters&artist_name=June%20Hale&duration=188"}, Found::plain, {"3"}},
        {"neither: nobody has given lyrics yet", {"Unsung Song", "June Hale", std::nullopt, 176},
         {"get?track_name=Unsung%20Song&artist_name=June%20Hale&duration=176",
          "search?track_name=Unsung%20Song&artist_name=June%20Hale", "search?q=June%20Hale%20Unsung%20Song"},
         Found::nothing, {}},
    };
    for (const Row& row : rows) check(row);
    // check() replaces the owner each time, so after the loop it holds the answer of the last row,
    // which has no text. The plain row is looked up again to have its text at hand.
    check(rows[1]);
    EXPECT_EQ(owner->answers.front().lyricsText, "I wrote you paper letters\nFolded in the rain\n"
                                                 "Every word a little better\nThan the last I wrote in vain");
}

TEST_F(LrclibFind, SyncedLyricsAreTheDocumentParsed) {
    // The track names no album, so the "Night Lines" expected below can only come from the record.
    const auto& answer = lookUp({"Northbound Train", "Ada Stone", std::nullopt, 215});
    ASSERT_EQ(answer.candidates.size(), 1u);
    const TRVSong& candidate = *answer.candidates.front();
    EXPECT_EQ(candidate.name(), "Northbound Train");
    EXPECT_EQ(candidate.artist(), "Ada Stone");
    EXPECT_EQ(candidate.album(), "Night Lines");
    EXPECT_EQ(candidate.duration(), 215.0);
    const auto lyrics = candidate.lyrics();
    // The owner is handed the text of the candidate's own document, so the two cannot differ.
    EXPECT_EQ(answer.lyricsText, lyrics->absoluteString());
    const auto lines = lyrics->allTuples();
    // An assertion rather than an expectation, because the lines below index up to 8.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0]->line(), kNorthboundFirstLine);
    // 65 s is one minute and five seconds, so this also checks that the minutes of a time stamp
    // are counted.
    EXPECT_DOUBLE_EQ(lines[3]->time().seconds(), 65.0);
    // A timed line without words is kept as a single space, neither dropped nor empty.
    EXPECT_EQ(lines[8]->line(), " ");
}

// Unlike a 404, which leads on to the searches, these failures end the lookup at the get. Only a
// 503 is asked again, and only once: the same get appears twice, and the second answer decides.
TEST_F(LrclibFind, AFailureEndsTheLookupWithNothing) {
    // The name goes in as it is, so the titles that set off a fault must hold nothing that would
    // be percent-encoded.
    const auto get = [](std::string_view name) {
        return "get?track_name=" + std::string(name) + "&artist_name=Ada%20Stone";
    };
    const auto track = [](std::string_view name) { return LrclibTrack{std::string(name), "Ada Stone"}; };
    const Row rows[] = {
        {"400", track(faults::kValidation), {get(faults::kValidation)}, Found::nothing, {}},
        {"500", track(faults::kServerError), {get(faults::kServerError)}, Found::nothing, {}},
        {"503 twice: retried once", track(faults::kOverloaded), {get(faults::kOverloaded), get(faults::kOverloaded)},
         Found::nothing, {}},
        {"503 once: the retry finds it", track(faults::kOverloadedOnce),
         {get(faults::kOverloadedOnce), get(faults::kOverloadedOnce)}, Found::synced, {"900"}},
        {"a cut answer", track(faults::kCut), {get(faults::kCut)}, Found::nothing, {}},
        {"an answer over 2 MiB", track(faults::kHuge), {get(faults::kHuge)}, Found::nothing, {}},
        {"JSON of another shape", track(faults::kWrongJson), {get(faults::kWrongJson)}, Found::nothing, {}},
    };
    for (const Row& row : rows) check(row);
}

TEST_F(LrclibFind, ARetryWaitsWhatTheServerAsks) {
    const auto start = std::chrono::steady_clock::now();
    lookUp({std::string(faults::kOverloaded), "Ada Stone"});
    // Only a lower bound is checked: a slow machine may take longer, but a retry sent at once
    // would finish well within the second.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LrclibFind, ASlowAnswerEndsAtTheRequestsTimeLimit) {
    LrclibLimits limits;
    // Half a second keeps the test short. The single expected request shows that running out of
    // time leads neither to a retry nor to a search.
    limits.requestSeconds = 0.5;
    const Row row{"slow", {std::string(faults::kSlow), "Ada Stone"},
                  {"get?track_name=" + std::string(faults::kSlow) + "&artist_name=Ada%20Stone"}, Found::nothing, {}};
    check(row, limits);
}

// A title alone is searched (see AsksTheDatabaseUntilARecordIsFound); nothing without one.
TEST_F(LrclibFind, ASongWithoutATitleIsNotLookedUp) {
    // Built here rather than through lookUp(), since a refused find() gives no answer to wait for.
    controller = std::make_shared<LFLrclibController>(owner, nullptr);
    // A missing title, an empty title and no song at all are each refused by the return value,
    // before a request goes out.
    EXPECT_FALSE(controller->find(TRVSong::songWithTitle(std::nullopt, "Ada Stone", std::nullopt)));
    EXPECT_FALSE(controller->find(TRVSong::songWithTitle("", "Ada Stone", std::nullopt)));
    EXPECT_FALSE(controller->find(nullptr));
    EXPECT_TRUE(requests().empty());
}

// The first half replaces a lookup by another, the second cancels one. Both stay silent about the
// lookup that was ended, so the owner has one answer when the test is over.
TEST_F(LrclibFind, ASecondFindOrCancelEndsTheFirstWithoutAnAnswer) {
    controller = std::make_shared<LFLrclibController>(owner, nullptr);
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle(std::string(faults::kOverloaded), "Ada Stone", std::nullopt)));
    // Called before the run loop has turned, so the first lookup is still under way when this one
    // takes its place.
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle("Paper Letters", "June Hale", std::nullopt)));
    ASSERT_TRUE(owner->waitForAnswers(1));
    // Cancelled while it waits to ask again after a 503: the retry never goes out.
    site().resetCounts();
    // This title succeeds on its second request, so a retry that slipped through would show up
    // both as a request and as an answer.
    ASSERT_TRUE(controller->find(TRVSong::songWithTitle(std::string(faults::kOverloadedOnce), "June Hale", std::nullopt)));
    const auto loop = platform::RunLoop::current();
    // Waits for the first request to arrive, at most 10 s, so that the cancel falls after it and
    // not before.
    ASSERT_TRUE(loop->runUntil([&] { return site().requests().size() == 1; },
                               std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    // Gives the 503 time to come back, so that the lookup is waiting for its retry when it is
    // cancelled.
    loop->runFor(std::chrono::milliseconds(300));
    controller->cancel();
    // Longer than the one second a retry waits, so a retry still pending would have gone out by
    // the check below.
    loop->runFor(std::chrono::milliseconds(1500));
    EXPECT_EQ(site().requests().size(), 1u);
    ASSERT_EQ(owner->answers.size(), 1u);
    EXPECT_EQ(owner->answers[0].song->name(), "Paper Letters");
}

}  // namespace
