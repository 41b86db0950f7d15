// `quillo find` and `quillo demo` as a user runs them: the built program, against the sample
// site of this test process.
#include "LoopbackServer.h"
#include "QuilloProgram.h"
#include "SharedSiteTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Each test starts the program as a process of its own, which reaches the sample site over HTTP
// through the address in MercuryURLBase. The assertions therefore see just the exit code, the two
// output streams and the files a run leaves.
class FindCommand : public SharedSiteTest {
protected:
    static std::string base() { return site().lyricsBase(); }
    // The settings stand before the word "find" and the caller's arguments after it, so a test can
    // put an option of the command, such as --json, first. English is fixed because the expected
    // messages are English; --source keeps LRCLIB out of the answer.
    QuilloProgram find(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--set", "MercuryURLBase=" + base(), "--lang", "en", "find", "--source", "mercury"});
        return QuilloProgram::run(arguments);
    }
};

TEST_F(FindCommand, PrintsTheLyricsFoundThenTheCandidates) {
    const QuilloProgram run = find({"一万次日落", "陈默"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the heading and the first three lines are fixed here. Output goes on after them, and
    // the candidates are looked for separately below.
    EXPECT_THAT(run.out, StartsWith("Lyrics for 一万次日落 - 陈默 [mercury]:\n"
                                    "[00:00.00] 一万次日落 - 陈默\n"
                                    "[00:03.00]  \n"
                                    "[00:09.60] 我在天台上数着云\n"));
    // The expected text stops after "read as lyrics, " because what follows it in the output is
    // not part of this test. The candidate's address is built on the same base that the setting
    // gave.
    EXPECT_THAT(run.out, HasSubstr("Candidates (1):\n"
                                   "  1. 一万次日落 - 陈默\n"
                                   "     " + base() + "/asp/lrc.asp?id=109\n"
                                   "     read as lyrics, "));
    // Progress goes to standard error, so standard output holds the result alone and can be piped
    // or parsed.
    EXPECT_THAT(run.err, HasSubstr("searching Mercury for 一万次日落 - 陈默 ...\n"
                                   "downloading candidate 1: " + base() + "/asp/lrc.asp?id=109\n"));
}

// The site does offer something for this title, 旧城南 by 陈默 & 白露, but a longer title is not taken as
// a match. It is listed as a candidate all the same, and the exit code stays 0: finding nothing is
// an answer, not a failure.
TEST_F(FindCommand, SaysWhenNothingWasFound) {
    const QuilloProgram run = find({"旧城", "陈默"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("No lyrics found for 旧城 - 陈默.\n\nCandidates (1):\n  1. 旧城南 - 陈默 & 白露\n"));
}

TEST_F(FindCommand, JsonHoldsTheFoundTextAndEveryCandidatesLines) {
    const QuilloProgram found = find({"--json", "一万次日落", "陈默"});
    // An assertion that ends the test, because parsing the output of a failed run would throw and
    // hide the message in `err`.
    ASSERT_EQ(found.exitCode, 0) << found.err;
    const auto answer = nlohmann::json::parse(found.out);
    ASSERT_TRUE(answer["found"].is_string());
    EXPECT_THAT(answer["found"].get<std::string>(), HasSubstr("[00:09.60]我在天台上数着云"));
    ASSERT_EQ(answer["candidates"].size(), 1u);
    const auto& candidate = answer["candidates"][0];
    EXPECT_EQ(candidate["name"], "一万次日落");
    EXPECT_EQ(candidate["artist"], "陈默");
    EXPECT_EQ(candidate["url"], base() + "/asp/lrc.asp?id=109");
    EXPECT_EQ(candidate["state"], 0);
    EXPECT_EQ(candidate["stateKey"], "lyrics.statue.ok");
    EXPECT_EQ(candidate["stateReason"], "read as lyrics");
    // Index 2 is the third line, after those at 00:00.00 and 00:03.00. Its time is given twice, as
    // 9.6 seconds and as the clock 00:09.60. The whole object is compared, so a key added to the
    // lines must be added here too.
    EXPECT_EQ(candidate["lines"][2], nlohmann::json({{"time", 9.6}, {"clock", "00:09.60"}, {"text", "我在天台上数着云"}}));

    const QuilloProgram absent = find({"--json", "无人知晓的歌", "佚名"});
    ASSERT_EQ(absent.exitCode, 0) << absent.err;
    // The comparison is of the whole answer: with nothing found the keys are still all there,
    // `found` as null and `candidates` as an empty array, so a reader of the JSON need not test
    // for missing keys.
    EXPECT_EQ(nlohmann::json::parse(absent.out),
              nlohmann::json({{"source", "mercury"}, {"found", nullptr}, {"timed", false}, {"instrumental", false},
                              {"candidates", nlohmann::json::array()}}));
}

// Code 2 stands for arguments or settings that cannot be used, code 1 for a run that could not do
// its work, here for want of a plug-in. In both cases the reason is on standard error and standard
// output stays empty.
TEST_F(FindCommand, ExitCodes) {
    // The folder has to exist and be empty, so that the plug-in is what is missing and not the
    // folder. The process id keeps test processes running side by side out of each other's
    // folders.
    const std::string noPlugIns = ::testing::TempDir() + "no-plugins-" + std::to_string(::getpid());
    std::filesystem::create_directories(noPlugIns);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // These are whole command lines, run without the fixture's find(), because some change what
    // stands before the command. In the first, Mercury is the one finder asked and cannot take a
    // title alone, so the run is refused. In the second, "--" ends the options and extra.lrc is
    // left over as a third plain argument.
    const Case cases[] = {
        {{"find", "--source", "mercury", "一万次日落"}, 2, "Mercury searches a title only with its artist; it was not asked"},
        {{"find", "一万次日落", "陈默", "--", "extra.lrc"}, 2, "not expected: extra.lrc"},
        {{"find", "--timeout", "0", "一万次日落", "陈默"}, 2, "--timeout"},
        {{"--set", "MercuryURLBase=ftp://www.qianqian.localhost", "find", "一万次日落", "陈默"}, 2,
         "\"MercuryURLBase\" should be an http or https address"},
        {{"--plugins", noPlugIns, "find", "一万次日落", "陈默"}, 1, "Mercury.plugin"},
    };
    for (const Case& c : cases) {
        const QuilloProgram run = QuilloProgram::run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(run.out, "");
    }
    std::filesystem::remove_all(noPlugIns);
}

TEST_F(FindCommand, GivesUpAtTheDeadline) {
    platform::testing::LoopbackServer silent;
    // The handler answers after 2 s while the program is given 1 s, so the deadline passes with
    // the connection open and no answer on it. It is registered before start(), so the first
    // request already finds it.
    silent.server().Post("/asp/s_music.asp", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        response.set_content("", "text/html");
    });
    silent.start();

    // The fixture's find() would point at the sample site, so the command line is written out
    // here. The title and artist do not matter, as no search is answered in time.
    const QuilloProgram run = QuilloProgram::run(
        {"--set", "MercuryURLBase=" + silent.urlOnHost("www.qianqian.localhost", ""), "find", "--source", "mercury", "--timeout", "1", "x", "y"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("no answer from the lyrics site within 1 s"));
    EXPECT_EQ(run.out, "");
}

// Whether any line of the JSON line list is the English birthday line.
bool holdsBirthdayGreeting(const nlohmann::json& lines) {
    for (const auto& line : lines) {
        // The text is compared in English, so the run that made the lines must have used --lang
        // en. Each line must hold "text", since reading a missing key of a const JSON object is
        // not allowed.
        if (line["text"] == "Today is your birthday!") return true;
    }
    return false;
}

// The greeting belongs to the second document of a run, so the song must have at least two
// candidates. This one has four, which gives false, true, false, false when greetings are on.
TEST_F(FindCommand, TheSecondDocumentShownOnTheBirthdayHasTheGreeting) {
    const std::filesystem::path defaults = ::testing::TempDir() + "find-birthday-" + std::to_string(::getpid()) + ".json";
    std::ofstream(defaults) << R"({"birthday": "05-20"})";
    const std::filesystem::path state = ::testing::TempDir() + "find-birthday-state-" + std::to_string(::getpid());
    // The birthday 05-20 in the settings and the day 2025-05-20 make the greeting due whatever the
    // real date is. The state folder is one of the test's own, so no flag from another run can
    // suppress it.
    const std::vector<std::string> environment = {"QUILLO_DEFAULTS=" + defaults.string(), "QUILLO_TODAY=2025-05-20",
                                                  "XDG_STATE_HOME=" + state.string()};
    const std::vector<std::string> arguments = {"--set", "MercuryURLBase=" + base(), "--lang", "en", "find", "--source", "mercury", "--json",
                                                "晚风", "林远舟"};
    // Each document shown is one candidate's lines, in page order.
    const auto greeted = [](const QuilloProgram& run) {
        // Gives one value for each candidate, in the order of the answer, so a greeting in the
        // wrong document fails as surely as a missing one.
        const auto answer = nlohmann::json::parse(run.out);
        std::vector<bool> documents;
        for (const auto& candidate : answer["candidates"]) {
            documents.push_back(holdsBirthdayGreeting(candidate["lines"]));
        }
        return documents;
    };

    // The same day and settings with greetings off. Four times false shows that the line seen in
    // the second run comes from the greetings and not from the site's lyrics.
    const QuilloProgram off = QuilloProgram::run(arguments, environment, QuilloProgram::Greetings::off);
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_EQ(greeted(off), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(defaults)), nlohmann::json({{"birthday", "05-20"}}));

    const QuilloProgram on = QuilloProgram::run(arguments, environment, QuilloProgram::Greetings::on);
    ASSERT_EQ(on.exitCode, 0) << on.err;
    EXPECT_EQ(greeted(on), (std::vector<bool>{false, true, false, false}));
    // The flag is looked for in the state folder, and the next check shows that the settings still
    // hold nothing but the birthday.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(state / "quillo" / "greetings.json"))["senseBirthdayBlessed"], true);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(defaults)), nlohmann::json({{"birthday", "05-20"}}));
    std::filesystem::remove(defaults);
    std::filesystem::remove_all(state);
}

// A bare `quillo demo`, greetings on: it shows lyrics, so it arms the greetings of the day and
// keeps their flags as state like any such run; the settings file stays as it was, the sample
// site it points at out of it.
TEST_F(FindCommand, DemoRunsTheLyricsRoadAndKeepsTheSiteSettingsOfTheFile) {
    const std::filesystem::path defaults = ::testing::TempDir() + "demo-defaults-" + std::to_string(::getpid()) + ".json";
    // The two addresses and the vendor names are settings that a demo on its own sample site has
    // reason to replace for the run. They differ from the sample site's values, so if any were
    // saved, the comparison at the end would show it.
    const nlohmann::json saved = {{"MercuryURLBase", "http://www.qianqianlrc.com"}, {"MercuryVendorNames", {"x"}},
                                  {"VistaWebBase", "http://music.yueku.com"}, {"birthday", "05-20"}};
    std::ofstream(defaults) << saved.dump();
    const std::filesystem::path state = ::testing::TempDir() + "demo-state-" + std::to_string(::getpid());

    // 10 March is not the birthday 05-20, nor 1 January, nor a day on which Chinese New Year can
    // fall, which is 21 January to 20 February. No greeting is due, and all three flags are
    // expected to be true.
    const QuilloProgram run = QuilloProgram::run(
        {"demo"}, {"QUILLO_DEFAULTS=" + defaults.string(), "QUILLO_TODAY=2025-03-10", "XDG_STATE_HOME=" + state.string()},
        QuilloProgram::Greetings::on);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("=== Mercury: 晚风 - 林远舟"));
    EXPECT_THAT(run.out, HasSubstr("Lyrics for 晚风 - 林远舟 [mercury]:\n[00:00.00] 晚风 - 林远舟\n"));
    EXPECT_THAT(run.out, HasSubstr("Candidates (4):"));
    EXPECT_THAT(run.out, HasSubstr("No lyrics found for 旧城 - 陈默.\n\nCandidates (1):\n  1. 旧城南 - 陈默 & 白露\n"));
    EXPECT_THAT(run.out, HasSubstr("No lyrics found for 无人知晓的歌 - 佚名.\n\nNo candidates.\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("千千")));  // the sample site's brand names were replaced
    const auto flags = nlohmann::json::parse(std::ifstream(state / "quillo" / "greetings.json"));
    for (const char* flag : {"senseBirthdayBlessed", "senseChineseNewYearBlessed", "senseGregorianNewYearBlessed"}) {
        EXPECT_EQ(flags[flag], true) << flag << ": no occasion on that day";
    }
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(defaults)), saved);
    std::filesystem::remove(defaults);
    std::filesystem::remove_all(state);
}

}  // namespace

// Without --source, LRCLIB (the sample site's stand-in) is asked first and the lyrics site when it
// finds nothing; --json names the finder that answered and what its text is.
class FindBothFinders : public SharedSiteTest {
protected:
    // Returns the parsed answer of a run with both finders pointed at the sample site. A failed
    // run is reported here and gives an empty object, since an assertion that ends the test cannot
    // be used in a function returning a value. Callers must therefore read keys in a way that
    // allows for their absence.
    static nlohmann::json found(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--set", "MercuryURLBase=" + site().lyricsBase(), "--set",
                                             "LrclibURLBase=" + site().lrclibBase(), "--lang", "en", "find", "--json"});
        const QuilloProgram run = QuilloProgram::run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
    }
};

TEST_F(FindBothFinders, AsksLrclibThenTheLyricsSite) {
    // `found` is true for an instrumental as well, though it has no words. When nobody finds
    // anything, `source` is the last finder asked: mercury in the usual order, lrclib when
    // --source names it alone.
    const struct {
        std::vector<std::string> arguments;
        const char* source;
        bool found, timed, instrumental;
        const char* firstUrl;  // after the base, "" for none
    } cases[] = {
        {{"--album", "Night Lines", "--duration", "215", "Northbound Train", "Ada Stone"}, "lrclib", true, true, false,
         "/api/get/1"},
        {{"Paper Letters", "June Hale"}, "lrclib", true, false, false, "/api/get/3"},
        {{"Interlude for Strings", "Ada Stone"}, "lrclib", true, false, true, "/api/get/2"},
        {{"一万次日落", "陈默"}, "mercury", true, true, false, "/asp/lrc.asp?id=109"},
        {{"无人知晓的歌", "佚名"}, "mercury", false, false, false, ""},
        // LRCLIB's synced lyrics run past a track of 120 s: its plain ones wait for the site's timed ones.
        {{"--duration", "120", "晚风", "林远舟"}, "mercury", true, true, false, "/asp/lrc.asp?id=101"},
        {{"Paper Letters"}, "lrclib", true, false, false, "/api/get/3"},  // a title alone
        {{"--source", "lrclib", "一万次日落", "陈默"}, "lrclib", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const nlohmann::json answer = found(c.arguments);
        EXPECT_EQ(answer.value("source", ""), c.source);
        // The key is tested first because the answer may be the empty object of a failed run, and
        // reading a missing key of a const object is not allowed.
        EXPECT_EQ(answer.contains("found") && !answer["found"].is_null(), c.found);
        // The fallback is the opposite of what is expected, so a missing key fails the check and
        // cannot pass for false. The next line does the same.
        EXPECT_EQ(answer.value("timed", !c.timed), c.timed);
        EXPECT_EQ(answer.value("instrumental", !c.instrumental), c.instrumental);
        const auto& candidates = answer.value("candidates", nlohmann::json::array());
        if (*c.firstUrl == '\0') continue;
        ASSERT_FALSE(candidates.empty());
        // `source` is a C string; making one side a std::string compares the characters and not
        // the pointers. The base follows the finder because each has its own address on the sample
        // site.
        const std::string base = c.source == std::string("lrclib") ? site().lrclibBase() : site().lyricsBase();
        EXPECT_EQ(candidates[0].value("url", ""), base + c.firstUrl);
    }
}

// The line above the lyrics names the source that answered, as follow's header does.
TEST_F(FindBothFinders, TheLyricsAreHeadedByTheSourceThatAnswered) {
    // The heading has a form for each kind of result: timed lyrics end it with a colon, plain ones
    // add "without timing", an instrumental has nothing below it, and a failed search names no
    // source.
    const struct {
        std::vector<std::string> arguments;
        const char* heading;
    } cases[] = {
        {{"Northbound Train", "Ada Stone"}, "Lyrics for Northbound Train - Ada Stone [lrclib]:\n[00:05.00] Steel"},
        {{"Paper Letters", "June Hale"}, "Lyrics for Paper Letters - June Hale [lrclib], without timing:\nI wrote"},
        {{"Interlude for Strings", "Ada Stone"}, "Lyrics for Interlude for Strings - Ada Stone [lrclib]: instrumental, no words.\n"},
        {{"一万次日落", "陈默"}, "Lyrics for 一万次日落 - 陈默 [mercury]:\n"},
        // LRCLIB's plain lyrics waited, and the site's timed ones were taken.
        {{"--duration", "120", "晚风", "林远舟"}, "Lyrics for 晚风 - 林远舟 [mercury]:\n"},
        {{"无人知晓的歌", "佚名"}, "No lyrics found for 无人知晓的歌 - 佚名.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = {"--set", "MercuryURLBase=" + site().lyricsBase(), "--set",
                                              "LrclibURLBase=" + site().lrclibBase(), "--lang", "en", "find"};
        // The case's arguments come after "find", since --duration is an option of that command
        // and not of the program.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const QuilloProgram run = QuilloProgram::run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, StartsWith(c.heading));
    }
}

TEST_F(FindBothFinders, AsksTheFindersOfTheSettingInItsOrder) {
    // Both finders have this song, so the one that answers shows the order used. Names that are no
    // finder, such as cache, are passed over. An unknown name drops the whole setting:
    // "mercury,nowhere" is answered by lrclib, the first of the usual order, and not by mercury.
    const struct {
        const char* sources;
        int exitCode;
        const char* source;  // the finder that answered, none when it failed
        const char* said;    // on standard error
    } cases[] = {
        {"lrclib,mercury",       0, "lrclib",  ""},
        {"cache,mercury,lrclib", 0, "mercury", ""},
        {"mercury",              0, "mercury", ""},
        {"mercury,nowhere",      0, "lrclib",  "unknown lyrics source \"nowhere\""},
        {"player,file,cache",    1, nullptr,   "names neither finder (lrclib, mercury); ask one with --source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sources);
        const QuilloProgram run = QuilloProgram::run(
            {"--set", "MercuryURLBase=" + site().lyricsBase(), "--set", "LrclibURLBase=" + site().lrclibBase(), "--set",
             std::string("lyricsSources=") + c.sources, "--lang", "en", "find", "--json", "晚风", "林远舟"});
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        // An empty `said` is found in any text, so the cases without a message put no condition on
        // standard error.
        EXPECT_THAT(run.err, HasSubstr(c.said));
        // A null source marks the run that fails, whose output is not parsed.
        if (c.source) { EXPECT_EQ(nlohmann::json::parse(run.out).value("source", ""), c.source); }
    }
}

TEST_F(FindBothFinders, ATitleAloneIsSearchedByTheFindersThatTakeOne) {
    const QuilloProgram run = QuilloProgram::run({"--set", "MercuryURLBase=" + site().lyricsBase(), "--set",
                                                  "LrclibURLBase=" + site().lrclibBase(), "--lang", "en", "find",
                                                  "Northbound Train"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("Lyrics for Northbound Train [lrclib]:\n"));
    // With another finder left to ask, Mercury's refusal of a bare title is only a notice and the
    // run succeeds. With --source mercury the same message goes with exit code 2.
    EXPECT_THAT(run.err, HasSubstr("Mercury searches a title only with its artist; it was not asked"));
    EXPECT_THAT(run.err, HasSubstr("searching LRCLIB for Northbound Train ..."));
    // The site runs in this process, so its own count shows that no search reached it. Other tests
    // search the same path, so the count has to be that of this test alone.
    EXPECT_EQ(site().requestCount("/asp/s_music.asp"), 0u);
}

TEST_F(FindBothFinders, PrintsPlainLyricsWholeAndAnInstrumentalAsSuch) {
    // Mercury's address is left unset because --source lrclib keeps it from being asked.
    const std::vector<std::string> settings = {"--set", "LrclibURLBase=" + site().lrclibBase(), "--lang", "en", "find",
                                               "--source", "lrclib"};
    const auto run = [&](const char* title, const char* artist) {
        std::vector<std::string> arguments = settings;
        arguments.insert(arguments.end(), {title, artist});
        return QuilloProgram::run(arguments);
    };
    const QuilloProgram plain = run("Paper Letters", "June Hale");
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The words follow the heading directly and without clocks, as this song has no times to
    // print.
    EXPECT_THAT(plain.out, HasSubstr("without timing:\nI wrote you paper letters\nFolded in the rain\n"));
    const QuilloProgram instrumental = run("Interlude for Strings", "Ada Stone");
    EXPECT_EQ(instrumental.exitCode, 0) << instrumental.err;
    EXPECT_THAT(instrumental.out, HasSubstr("Interlude for Strings - Ada Stone [lrclib]: instrumental, no words."));
}
