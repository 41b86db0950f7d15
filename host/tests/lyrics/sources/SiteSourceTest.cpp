// The lyrics site searched with the Mercury plug-in, and the open lyrics database with the LRCLIB
// plug-in, against the sample site on loopback.
#include "LookupWait.h"
#include "SharedSiteTest.h"
#include "TrackFiles.h"
#include "lyrics/sources/LyricsChain.h"
#include "lyrics/sources/SiteSource.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVLyrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using quillo::lyrics::FoundLyrics;
using quillo::lyrics::LyricsCache;
using quillo::lyrics::LyricsChain;
using quillo::lyrics::LyricsLookup;
using quillo::lyrics::SiteSource;
using quillo::lyrics::TrackInfo;
using testing::ElementsAre;
using testing::HasSubstr;
using SiteAnswer = LyricsLookup::SiteAnswer;

// The artist goes in as a one-element list even when it is empty, so trackOf("一万次日落", "") gives a
// track with one blank artist, not one without artists. Album and length are the same for every
// track made here.
TrackInfo trackOf(std::string title, std::string artist) {
    TrackInfo track;
    track.title = std::move(title);
    track.artists = {std::move(artist)};
    track.album = "日落以后";
    track.length = std::chrono::seconds(212);
    return track;
}

// GoogleTest builds a new fixture for each test, so the folder, the cache in it and the answers
// held by the source start empty every time. The URL base does not: it is a process-wide setting,
// which SetUp writes again because some tests point it elsewhere.
class Site : public SharedSiteTest {
protected:
    void SetUp() override {
        SharedSiteTest::SetUp();
        // A failed ASSERT in the base only leaves the base's own SetUp, so it has to be looked for
        // here before site() is used.
        if (HasFatalFailure()) return;
        pointAt(site().lyricsBase());
        // A value left in the shared settings would otherwise carry over into these tests.
        platform::UserDefaults::standard().remove("MercuryVendorNames");
    }

    // The source member is built before SetUp runs, and one test changes the base between two
    // lookups of the same source. Both work only because the base is read when a lookup starts,
    // not when the source is built.
    static void pointAt(const std::string& base) { platform::UserDefaults::standard().set("MercuryURLBase", base); }

    // The track must be one the cache has a file name for, since the result of fileFor is
    // dereferenced unchecked. A file that does not exist reads as an empty string, so a lookup
    // that cached nothing shows up as a mismatch with the lyrics found.
    std::string cached(const TrackInfo& track) const {
        return TrackFiles::read(*LyricsCache(folder.path()).fileFor(track));
    }

    // Declared before the source, which takes its path: members are built in this order and
    // destroyed in reverse.
    ScratchFolder folder;
    SiteSource source{"site", "Mercury", LyricsCache(folder.path()), std::chrono::seconds(30)};
};

TEST_F(Site, FindsTheLyricsKeepsThemInTheCacheAndSearchesOnce) {
    const TrackInfo track = trackOf("一万次日落", "陈默");
    // The second pass uses the same source but a new LyricsLookup, so site, candidates and notes
    // must be filled in again from the kept answer.
    for (int time = 0; time < 2; ++time) {
        LyricsLookup lookup;
        const auto found = lookedUp(source, track, lookup);
        ASSERT_TRUE(found.has_value()) << testing::PrintToString(lookup.notes);
        EXPECT_EQ(found->source, "site");
        EXPECT_EQ(found->origin, site().lyricsBase() + "/asp/lrc.asp?id=109");
        ASSERT_TRUE(found->isTimed());
        EXPECT_EQ(found->lyrics->allTuples()[2]->line(), "我在天台上数着云");
        EXPECT_FALSE(found->ownFile.has_value());
        EXPECT_EQ(lookup.site, SiteAnswer::answered);
        EXPECT_EQ(lookup.candidates.size(), 1u);
        EXPECT_TRUE(lookup.notes.empty()) << testing::PrintToString(lookup.notes);
        EXPECT_EQ(cached(track), found->text.text);
    }
    // Two lookups, one search: the second was answered without the site.
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 1u);
}

// Looks up one track, then 1000 others, and tells from the site's request count which answers are
// still kept. With K for keptTracks, the kept titles are those numbered 1000 - K to 999; both ends
// of that range are tried, and then the first track, which must be gone. K has to lie between 1
// and 1000 for these numbers to name titles that were looked up.
TEST_F(Site, KeepsTheAnswersForTheLastTracksOnly) {
    const auto searches = [&] { return site().requestCount("/asp/s_music.asp"); };
    const auto lookUp = [&](const TrackInfo& track) {
        LyricsLookup lookup;
        lookedUp(source, track, lookup);
        EXPECT_EQ(lookup.site, SiteAnswer::answered) << track.title;
    };
    const TrackInfo first = trackOf("一万次日落", "陈默");
    lookUp(first);
    // Later counts are compared with this one, which already includes the search for the first
    // track.
    const size_t before = searches();
    for (size_t n = 0; n < 1000; ++n) lookUp(trackOf("无人知晓的歌 " + std::to_string(n), "佚名"));
    ASSERT_EQ(searches(), before + 1000);
    // The newest and the oldest kept title come before the first track is tried again, because
    // that lookup is a new search whose answer could push the oldest one out.
    lookUp(trackOf("无人知晓的歌 999", "佚名"));
    lookUp(trackOf("无人知晓的歌 " + std::to_string(1000 - SiteSource::keptTracks), "佚名"));
    EXPECT_EQ(searches(), before + 1000) << "a recent track searched again";
    // Exactly one more request: the first track was answered once, but 1000 later tracks have
    // displaced it.
    lookUp(first);
    EXPECT_EQ(searches(), before + 1001) << "an old answer still kept";
}

TEST_F(Site, GivesTheCandidatesWhenNoneIsTheSong) {
    // Both cases count as answered, whether the site lists one unsuitable song or none at all.
    // What tells them apart is the number of candidates, and neither leaves a note, since nothing
    // went wrong.
    const struct {
        const char* title;
        const char* artist;
        size_t candidates;
    } cases[] = {
        {"旧城", "陈默", 1},  // only a similar song
        {"无人知晓的歌", "佚名", 0},
    };
    for (const auto& c : cases) {
        LyricsLookup lookup;
        EXPECT_FALSE(lookedUp(source, trackOf(c.title, c.artist), lookup).has_value()) << c.title;
        EXPECT_EQ(lookup.site, SiteAnswer::answered) << c.title;
        EXPECT_EQ(lookup.candidates.size(), c.candidates) << c.title;
        EXPECT_TRUE(lookup.notes.empty()) << c.title;
    }
    // A song that is only similar must not be written to the cache, or the next lookup would take
    // it for the right one.
    EXPECT_FALSE(std::filesystem::exists(*LyricsCache(folder.path()).fileFor(trackOf("旧城", "陈默"))));
}

TEST_F(Site, TellsAnUnreachableSiteFromOneWithoutTheSongAndAsksAgainLater) {
    pointAt("http://127.0.0.1:1");  // nothing listens there
    const TrackInfo track = trackOf("一万次日落", "陈默");
    LyricsLookup lookup;
    EXPECT_FALSE(lookedUp(source, track, lookup).has_value());
    EXPECT_EQ(lookup.site, SiteAnswer::unreachable);
    EXPECT_THAT(lookup.notes, testing::ElementsAre(HasSubstr("cannot be reached")));

    // The source object stays the same, so this also shows that a failed lookup is not kept the
    // way an answered one is. If it were, the second lookup would come back empty without asking
    // the site.
    pointAt(site().lyricsBase());
    LyricsLookup again;
    EXPECT_TRUE(lookedUp(source, track, again).has_value());
    EXPECT_EQ(again.site, SiteAnswer::answered);
}

TEST_F(Site, SaysWhenTheSearchCannotStart) {
    // With an ftp base the search does not start at all. That is reported as noAnswer, apart from
    // the unreachable of a site that refuses the connection.
    pointAt("ftp://www.qianqian.localhost");
    LyricsLookup lookup;
    EXPECT_FALSE(lookedUp(source, trackOf("一万次日落", "陈默"), lookup).has_value());
    EXPECT_EQ(lookup.site, SiteAnswer::noAnswer);
    EXPECT_THAT(lookup.notes, testing::ElementsAre(HasSubstr("could not start")));
}

// The title is checked before any request goes out, hence notAsked and a count of zero rather than
// an answered lookup without candidates.
TEST_F(Site, ATrackWithoutATitleIsNotSearched) {
    LyricsLookup lookup;
    EXPECT_FALSE(lookedUp(source, trackOf("", "陈默"), lookup).has_value());
    EXPECT_EQ(lookup.site, SiteAnswer::notAsked);
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u);
}

// Mercury compares every result's artist with the song's: a title alone would find nothing.
TEST_F(Site, ATitleWithoutAnArtistIsNotSearchedAndSaysWhy) {
    // The track carries one blank artist here, so it is the text of the artist that decides and
    // not the length of the list.
    LyricsLookup lookup;
    EXPECT_FALSE(lookedUp(source, trackOf("一万次日落", ""), lookup).has_value());
    EXPECT_EQ(lookup.site, SiteAnswer::notAsked);
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u);
    EXPECT_THAT(lookup.notes, testing::ElementsAre(HasSubstr("Mercury searches a title only with its artist")));
}

TEST_F(Site, WhatTheSiteFoundComesFromTheCacheNextTime) {
    const TrackInfo track = trackOf("一万次日落", "陈默");
    const LyricsChain::Settings settings{.cacheDirectory = folder.path()};
    // Each run has its own chain, so nothing held in memory passes from one to the other; only the
    // folder is shared. In the first run the cache has nothing and the chain goes on to the site,
    // and in the second the cache answers first.
    LyricsChain first({"cache", "mercury"}, settings);
    EXPECT_EQ(lookedUp(first, track).found->source, "mercury");
    LyricsChain second({"cache", "mercury"}, settings);
    const auto again = lookedUp(second, track);
    ASSERT_TRUE(again.found.has_value());
    EXPECT_EQ(again.found->source, "cache");
    // The second chain stopped at the cache, so its lookup never got as far as the site and the
    // count below stays at one.
    EXPECT_EQ(again.site, SiteAnswer::notAsked);
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 1u);
}

}  // namespace

// The open lyrics database as a source of its own, against the sample site's stand-in.
class LrclibSource : public SharedSiteTest {
protected:
    // Unlike trackOf, this takes the length from the caller and sets no album. The length matters
    // to the result: synced lyrics that run past the end of the track are treated as plain.
    static TrackInfo track(std::string title, std::string artist, int seconds) {
        TrackInfo track;
        track.title = std::move(title);
        track.artists = {std::move(artist)};
        track.length = std::chrono::seconds(seconds);
        return track;
    }
    // Tests whose chain names mercury must call this before their first lookup, as SetUp is not
    // overridden here to do it.
    static void pointAtMercury() { platform::UserDefaults::standard().set("MercuryURLBase", site().lyricsBase()); }
    // The sample site serves both the database and the lyrics site, so only targets under /api/
    // count. Each comparison adds 0 or 1.
    size_t databaseRequests() const {
        size_t count = 0;
        for (const auto& target : site().requests()) count += target.starts_with("/api/");
        return count;
    }

    // Must stay ahead of the source, which is built with its path.
    ScratchFolder folder;
    SiteSource source{"lrclib", "LRCLIB", LyricsCache(folder.path()), std::chrono::seconds(30)};
};

// Asks the source directly, without a chain. Only synced lyrics leave a file in the cache; the
// instrumental leaves none here, though the chain test below gets it from the cache on its second
// run.
TEST_F(LrclibSource, GivesSyncedLyricsTimedAndCachedPlainOnesUntimedAndInstrumentalAsSuch) {
    const struct {
        TrackInfo track;
        bool timed, instrumental, cached;
        const char* firstLine;
    } cases[] = {
        {track("Northbound Train", "Ada Stone", 215), true, false, true, "Steel and steam along the coast"},
        {track("Paper Letters", "June Hale", 188), false, false, false, "I wrote you paper letters"},
        {track("Interlude for Strings", "Ada Stone", 94), false, true, false, "instrumental"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track.title);
        LyricsLookup lookup;
        const auto found = lookedUp(source, c.track, lookup);
        ASSERT_TRUE(found.has_value()) << testing::PrintToString(lookup.notes);
        EXPECT_EQ(found->source, "lrclib");
        EXPECT_THAT(found->origin, testing::StartsWith(site().lrclibBase() + "/api/get/"));
        EXPECT_EQ(found->isTimed(), c.timed);
        EXPECT_EQ(found->instrumental, c.instrumental);
        // Compares the end of the first line only, so a time stamp in front of the words does not
        // matter. Without a line break, find gives npos and substr takes the whole text.
        EXPECT_EQ(found->text.text.substr(0, found->text.text.find('\n')).ends_with(c.firstLine), true);
        EXPECT_EQ(std::filesystem::exists(*LyricsCache(folder.path()).fileFor(c.track)), c.cached);
        EXPECT_EQ(lookup.candidatesSource, "lrclib");
    }
}

// Plain lyrics wait while the sources after them are asked: the first timed ones win; an
// instrumental ends the asking. Either is what the cache gives the next time.
TEST_F(LrclibSource, PlainLyricsWaitForTimedOnesAfterThemAndAnInstrumentalEndsTheAsking) {
    pointAtMercury();
    // Each row gives the outcome of two runs. "Paper Letters" is plain, so mercury is asked too,
    // has nothing better, and the plain text comes back; as it is not cached, the second run gets
    // it from lrclib again. The instrumental stops the chain before mercury, so siteAsked is
    // false.
    const struct {
        TrackInfo track;
        const char* source;
        bool timed, instrumental, siteAsked;
        const char* cachedFrom;  // the source of the next run's lookup
    } cases[] = {
        // LRCLIB's synced lyrics run to 203 s, past the track: they count as plain.
        {track("晚风", "林远舟", 120), "mercury", true, false, true, "cache"},
        {track("Paper Letters", "June Hale", 188), "lrclib", false, false, true, "lrclib"},
        {track("Interlude for Strings", "Ada Stone", 94), "lrclib", false, true, false, "cache"},
    };
    const LyricsChain::Settings settings{.cacheDirectory = folder.path()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track.title);
        // The counts below are checked for each case, and the requests of the case before would
        // satisfy them by themselves.
        site().resetCounts();
        LyricsChain chain({"cache", "lrclib", "mercury"}, settings);
        const auto lookup = lookedUp(chain, c.track);
        ASSERT_TRUE(lookup.found.has_value()) << testing::PrintToString(lookup.notes);
        EXPECT_EQ(lookup.found->source, c.source);
        EXPECT_EQ(lookup.found->isTimed(), c.timed);
        EXPECT_EQ(lookup.found->instrumental, c.instrumental);
        EXPECT_GT(databaseRequests(), 0u);
        EXPECT_EQ(site().requestCount("/asp/s_music.asp") > 0, c.siteAsked);

        // A new chain with the same folder, so what it finds without asking can only come from the
        // files.
        LyricsChain next({"cache", "lrclib", "mercury"}, settings);
        const auto again = lookedUp(next, c.track);
        ASSERT_TRUE(again.found.has_value());
        EXPECT_EQ(again.found->source, c.cachedFrom);
        EXPECT_EQ(again.found->isTimed(), c.timed);
        EXPECT_EQ(again.found->instrumental, c.instrumental);
    }
}

// Untimed lyrics reach the owner as soon as a source gives them, while a slow source after them
// is still asked; its answer then brings its timed lyrics in their place, or keeps them.
TEST_F(LrclibSource, PlainLyricsAreToldAtOnceAndGiveWayOnlyToTimedOnes) {
    const std::string plain = "Just the words\nof a song\n";
    // The titles make the sample site misbehave. Ten seconds leave room for the pause of one
    // second and the second request; one second runs out before the slow answer comes.
    const struct {
        const char* title;
        std::chrono::seconds timeout;
        const char* source;  // of the answer
        bool timed;
    } cases[] = {
        // A 503 asked again after its Retry-After of a second, then synced lyrics.
        {"fault-overloaded-once", std::chrono::seconds(10), "lrclib", true},
        // No answer within the lookup's time.
        {"fault-slow", std::chrono::seconds(1), "player", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TrackInfo asked = track(c.title, "Plain First", 60);
        // This text is what the "player" source gives. It has no time stamps, so the chain holds
        // it as plain and goes on to lrclib.
        asked.asText = plain;
        LyricsChain chain({"player", "lrclib"}, {.cacheDirectory = folder.path(), .siteTimeout = c.timeout});
        std::optional<FoundLyrics> meanwhile;
        std::optional<LyricsLookup> answer;
        // The last callback is called inside lookUp itself, before the run loop has had a turn,
        // and the checks that follow rely on it. The answer comes only while the loop runs.
        chain.lookUp(
            asked, [&answer](LyricsLookup lookup) { answer = std::move(lookup); },
            [&meanwhile](FoundLyrics found) { meanwhile = std::move(found); });
        ASSERT_TRUE(meanwhile.has_value()) << "told at once";
        EXPECT_EQ(meanwhile->source, "player");
        EXPECT_FALSE(meanwhile->isTimed());
        EXPECT_EQ(meanwhile->text.text, plain);
        // Both must hold at this point: the plain text has been told, yet the lookup is not over.
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(chain.busy()) << "the database is still asked";

        // A minute is far beyond either timeout, so reaching it means that the answer was lost,
        // not that it was slow.
        platform::RunLoop::current()->runUntil([&answer] { return answer.has_value(); },
                                               std::chrono::steady_clock::now() + std::chrono::minutes(1));
        ASSERT_TRUE(answer.has_value());
        ASSERT_TRUE(answer->found.has_value());
        // The answer names the source of the lyrics it ends with: lrclib when synced ones replaced
        // the text, player when the database gave nothing in time.
        EXPECT_EQ(answer->found->source, c.source);
        EXPECT_EQ(answer->found->isTimed(), c.timed);
    }
}

// A new track while the untimed lyrics show: the lookup under way ends there, its later sources
// never asked, and only the new one answers.
TEST_F(LrclibSource, ALookupStartedMeanwhileEndsTheOneThatToldIt) {
    // The loop at the end goes through the recorded requests, so they must be this test's own.
    site().resetCounts();
    TrackInfo first = track("fault-slow", "Plain First", 60);
    first.asText = "Just the words\n";
    const TrackInfo next = track("Northbound Train", "Ada Stone", 215);
    LyricsChain chain({"player", "lrclib"}, {.cacheDirectory = folder.path()});
    std::vector<std::string> answers;
    const auto told = [&answers](LyricsLookup lookup) { answers.push_back(lookup.found ? lookup.found->source : ""); };
    // The second lookup starts from inside a callback of the first, so the chain has to bear being
    // restarted while it is still telling. Both lookups share told, and a late answer of the first
    // would therefore appear in answers as well. The second track carries no text, so player has
    // nothing for it and lrclib answers.
    chain.lookUp(first, told, [&](FoundLyrics) { chain.lookUp(next, told); });
    platform::RunLoop::current()->runUntil([&answers] { return !answers.empty(); },
                                           std::chrono::steady_clock::now() + std::chrono::minutes(1));
    // Exactly one entry: "player" would mean that the first lookup had finished too.
    EXPECT_THAT(answers, ElementsAre("lrclib"));
    for (const auto& target : site().requests()) EXPECT_THAT(target, testing::Not(HasSubstr("fault-slow")));
}

// One missed lookup costs three requests. The count is 3 after the first run, still 3 after the
// second, and 6 once the miss has grown too old. Every run has a new chain, so the memory of the
// miss is the file and not the object.
TEST_F(LrclibSource, AMissIsRememberedForADay) {
    const TrackInfo missing = track("Unsung Song", "June Hale", 176);
    const LyricsChain::Settings settings{.cacheDirectory = folder.path()};
    for (int run = 0; run < 2; ++run) {
        LyricsChain chain({"lrclib"}, settings);
        EXPECT_FALSE(lookedUp(chain, missing).found.has_value());
    }
    EXPECT_EQ(databaseRequests(), 3u) << "asked on the first run only";

    // A day and a minute later it is asked again.
    const auto miss = LyricsCache(folder.path()).fileFor(missing)->replace_extension(".lrclib.miss");
    ASSERT_TRUE(std::filesystem::exists(miss));
    // The age of a miss is taken from the file's modification time, so moving that back by 24
    // hours and a minute does the work of waiting.
    std::filesystem::last_write_time(miss, std::filesystem::last_write_time(miss) - std::chrono::hours(24) -
                                               std::chrono::minutes(1));
    LyricsChain later({"lrclib"}, settings);
    EXPECT_FALSE(lookedUp(later, missing).found.has_value());
    EXPECT_EQ(databaseRequests(), 6u);
}

// A database that fails (a server error, a refused request, no connection) has not missed the
// track: nothing is remembered, and the next lookup asks again. A 503 retried within the lookup
// is no failure.
TEST_F(LrclibSource, AFailureIsNoMissAndTheNextLookupAsksAgain) {
    const LyricsChain::Settings settings{.cacheDirectory = folder.path()};
    const struct {
        std::string title, base;
        SiteAnswer first;
    } cases[] = {
        {std::string(sample_site::lrclib::kServerErrorOnce), site().lrclibBase(), SiteAnswer::unreachable},
        {std::string(sample_site::lrclib::kCut), site().lrclibBase(), SiteAnswer::unreachable},
        {std::string(sample_site::lrclib::kValidation), site().lrclibBase(), SiteAnswer::unreachable},
        {"Northbound Train", "http://127.0.0.1:1", SiteAnswer::unreachable},  // nothing listens there
        {std::string(sample_site::lrclib::kOverloadedOnce), site().lrclibBase(), SiteAnswer::answered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const TrackInfo song = track(c.title, "Outage Tester", 60);
        // Set for every case and before its lookup, because the case before ends with the base of
        // the sample site.
        platform::UserDefaults::standard().set("LrclibURLBase", c.base);
        LyricsChain chain({"lrclib"}, settings);
        const auto first = lookedUp(chain, song);
        EXPECT_EQ(first.site, c.first) << testing::PrintToString(first.notes);
        // Among these cases lyrics are found exactly where the database answered, which is the one
        // that recovers within the lookup.
        EXPECT_EQ(first.found.has_value(), c.first == SiteAnswer::answered);
        const auto miss = LyricsCache(folder.path()).fileFor(song)->replace_extension(".lrclib.miss");
        EXPECT_FALSE(std::filesystem::exists(miss));

        // For the case where nothing listens, the count below can grow only if the second lookup
        // goes to the sample site, as requests to the other address are not seen there.
        platform::UserDefaults::standard().set("LrclibURLBase", site().lrclibBase());
        // Taken after the first lookup, so its own retries are not mistaken for a new request.
        const size_t asked = databaseRequests();
        // The chain has no "cache" source, so even the song found the first time is asked for
        // again.
        LyricsChain later({"lrclib"}, settings);
        const auto again = lookedUp(later, song);
        EXPECT_GT(databaseRequests(), asked) << "the database asked again";
        // This title fails only once, so its second lookup must also find the lyrics. For the
        // others it is enough that the database was asked.
        if (c.title == sample_site::lrclib::kServerErrorOnce) { EXPECT_TRUE(again.found.has_value()); }
    }
}

// Uses the chain's own list of names instead of one written here, so a change to the default order
// would show in this test.
TEST_F(LrclibSource, TheDatabaseIsAskedBeforeTheLyricsSite) {
    pointAtMercury();
    const LyricsChain::Settings settings{.cacheDirectory = folder.path()};
    LyricsChain chain(LyricsChain::sourceNames(), settings);
    // Only the lyrics site has this one; only the database has the other.
    const auto fromSite = lookedUp(chain, track("一万次日落", "陈默", 212));
    ASSERT_TRUE(fromSite.found.has_value()) << testing::PrintToString(fromSite.notes);
    EXPECT_EQ(fromSite.found->source, "mercury");
    // Mercury gave the lyrics, but the database had been asked by then, which proves the order.
    EXPECT_GT(databaseRequests(), 0u);
    const auto fromDatabase = lookedUp(chain, track("River Road (Live)", "Mara Lin", 232));
    ASSERT_TRUE(fromDatabase.found.has_value());
    EXPECT_EQ(fromDatabase.found->source, "lrclib");
}
