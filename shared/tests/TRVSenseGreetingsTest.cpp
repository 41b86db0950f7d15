/*
 * Checks the greeting lines that a sense object adds to lyrics on a birthday, on the eve of
 * Chinese New Year and on January 1st. A test sets the day, birthday and language, calls start()
 * to clear the flag of each occasion that is due, then passes documents to bless(), whose counter
 * picks the one that gains lines: the second for a birthday, the third for a new year. Day,
 * defaults and flags are shared by the whole process, so the fixture sets them up and restores
 * them around each test. Further cases cover where the lines land, how the login name is split,
 * empty documents and the counter's wrap.
 */
#include "trv/TRVSense.h"

#include "platform/settings/UserDefaults.h"
#include "trv/HostDefaultsServices.h"
#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using platform::ClockPoint;
using platform::UserDefaults;
using Texts = std::vector<std::string>;

namespace {

// An instance with a counter of its own and a login name chosen by the test.
class FreshSense : public TRVSense {
public:
    // The default name is the one that the expected salutations contain.
    explicit FreshSense(std::string name = "ada") : name_(std::move(name)) {}

protected:
    std::string loginName() const override { return name_; }

private:
    std::string name_;
};

// A song of ten lines with its longest early pause after 00:12.00 (line 3).
constexpr const char* song =
    "[ti:Ten Lines]\n[00:01.00]one\n[00:04.00]two\n[00:12.00]three\n[00:24.00]four\n[00:26.00]five\n"
    "[00:28.00]six\n[00:30.00]seven\n[00:32.00]eight\n[01:30.00]nine\n[01:32.00]ten\n";

// Returns a new document on each call, which matters because bless() adds lines to the one it is
// given.
std::shared_ptr<TRVLyrics> parsedSong() {
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(song);
    EXPECT_TRUE(lyrics->parse());
    return lyrics;
}

std::shared_ptr<TRVLyrics> documentWithLinesAt(const std::vector<double>& seconds) {
    auto lyrics = TRVLyrics::lyrics();
    TRVLyricsTupleList lines;
    for (double at : seconds) {
        lines.push_back(TRVLyricsTuple::tupleWithTime(ClockPoint::atSeconds(at), "line " + std::to_string(lines.size() + 1)));
    }
    lyrics->addTuplesAndResort(lines);
    return lyrics;
}

// Every line of the document as (seconds, text), in order.
std::vector<std::pair<double, std::string>> timedLines(const TRVLyricsTupleList& tuples) {
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& tuple : tuples) lines.emplace_back(tuple->time().seconds(), tuple->line());
    return lines;
}

// The texts of the lines that bless() added, in order.
Texts addedTexts(const TRVLyricsTupleList& before, const TRVLyrics& after) {
    // Tuples are compared by pointer, not by text, so an added line is found even when it is empty
    // or reads like a line of the song.
    const std::set<std::shared_ptr<TRVLyricsTuple>> old(before.begin(), before.end());
    Texts added;
    for (const auto& tuple : after.allTuples()) {
        if (!old.contains(tuple)) added.push_back(tuple->line());
    }
    return added;
}

// Today, the birthday, the language and the flags, all for this test only: the flags are
// persisted into a defaults file of the test's own.
class Greetings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "quillo-greetings-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, which is why the name is a
        // writable string.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        const std::string path = (folder / "defaults.json").string();
        // All flags start as true, meaning already greeted, so a greeting can come only from an
        // occasion whose flag start() has cleared.
        std::ofstream(path) << R"({"senseBirthdayBlessed": true, "senseChineseNewYearBlessed": true,
                                  "senseGregorianNewYearBlessed": true})";
        UserDefaults::standard().loadFile(path);
        // The value is copied into a string because later setenv calls may invalidate the pointer
        // from getenv.
        if (const char* saved = std::getenv("QUILLO_TODAY")) previousToday = saved;
    }
    void TearDown() override {
        // A variable that was not set before is removed again, since an empty value would not be
        // the same as none.
        previousToday ? ::setenv("QUILLO_TODAY", previousToday->c_str(), 1) : ::unsetenv("QUILLO_TODAY");
        UserDefaults::standard().reset();
        fs::remove_all(folder);
    }
    // May be called again within a test to move to another day; start() is then not repeated
    // unless the test calls it.
    static void on(const char* today, const char* birthday, const char* language = "en") {
        ::setenv("QUILLO_TODAY", today, 1);
        UserDefaults::standard().set("birthday", birthday);
        UserDefaults::standard().set("AppleLanguages", json::array({language}));
    }
    // The order is birthday, Chinese New Year, January 1st, and the expected lists in the tests
    // have to follow it.
    static std::vector<bool> flags() {
        return {quillo::senseBirthdayBlessed(), quillo::senseChineseNewYearBlessed(), quillo::senseGregorianNewYearBlessed()};
    }
    // Blesses a throwaway document first, so that this one is the second of a birthday.
    static void blessAsSecondOnABirthday(TRVSense& sense, TRVLyrics& lyrics) {
        on("2025-05-20", "05-20");
        sense.start();
        // This call brings a fresh counter from 0 to 1, so the caller's document is the one that
        // reaches the birthday threshold of 2.
        sense.bless(*TRVLyrics::lyrics());
        sense.bless(lyrics);
    }

    fs::path folder;
    std::optional<std::string> previousToday;
};

const Texts englishBirthday = {"Hello, ada", "Today is your birthday!", "Happy birthday to you!", "Yours, Quillo."};
const Texts englishNewYear = {"Hello, ada", "Today is January 1st.", "Happy New Year!", "Yours, Quillo."};

TEST_F(Greetings, WhichDocumentOfTheDayGainsWhichLines) {
    // The counter stands still once no greeting is due: it ends at 2 after a birthday, at 3 after
    // a new year and at 0 on an ordinary day, although four documents are passed. A birthday on
    // 02-29 is kept on February 28th in 2027, which has no 29th, but not in 2028, which has one.
    const struct {
        const char* today;
        const char* birthday;
        const char* language;
        std::vector<std::pair<int, Texts>> gained;  // document number (from 1), its new lines
        uint16_t count;                             // the counter after four documents
        std::vector<bool> flags;
    } cases[] = {
        {"2025-05-21", "05-20", "en", {}, 0, {true, true, true}},
        {"2025-05-20", "05-20", "en", {{2, englishBirthday}}, 2, {true, true, true}},
        {"2025-05-20", "05-20", "fr", {{2, englishBirthday}}, 2, {true, true, true}},
        {"2025-05-20", "05-20", "zh-Hans",
         {{2, {"您好，ada", "今天是您的生日哦！", "Lumo祝您生日快乐！", "Happy birthday to you!"}}}, 2, {true, true, true}},
        {"2025-05-20", "05-20", "zh-Hant",
         {{2, {"您好，ada", "今天是您的生日哦！", "Lumo祝您生日快樂！", "Happy birthday to you!"}}}, 2, {true, true, true}},
        {"2025-05-20", "05-20", "ja",
         {{2, {"こんにちは，ada", "今日はお誕生日！", "ハッピーバースデーしてね！", "Happy birthday to you!"}}}, 2, {true, true, true}},
        {"2024-02-09", "05-20", "zh-Hans",
         {{3, {"您好，ada", "今天是大年三十！", "Lumo给您拜年了！", "恭喜发财，身体健康！"}}}, 3, {true, true, true}},
        {"2025-01-28", "05-20", "zh-Hant",
         {{3, {"您好，ada", "今天是大年三十！", "Lumo給您拜年了！", "恭喜發財，身體健康！"}}}, 3, {true, true, true}},
        // Other languages have no Chinese New Year lines, yet the greeting counts as given.
        {"2026-02-16", "05-20", "en", {}, 3, {true, true, true}},
        {"2026-02-16", "05-20", "ja", {}, 3, {true, true, true}},
        {"2026-02-16", "05-20", "fr", {}, 3, {true, true, true}},
        {"2025-01-01", "05-20", "en", {{3, englishNewYear}}, 3, {true, true, true}},
        {"2025-01-01", "05-20", "fr", {{3, englishNewYear}}, 3, {true, true, true}},
        {"2025-01-01", "05-20", "zh-Hans",
         {{3, {"您好，ada", "今天是元旦节！", "Lumo祝您新年快乐！", "Happy New Year!"}}}, 3, {true, true, true}},
        {"2025-01-01", "05-20", "zh-Hant",
         {{3, {"您好，ada", "今天是元旦節！", "Lumo祝您新年快樂！", "Happy New Year!"}}}, 3, {true, true, true}},
        {"2025-01-01", "05-20", "ja",
         {{3, {"こんにちは，ada", "今日は、正月一日です。", "あけましておめでとう！", "Happy New Year!"}}}, 3, {true, true, true}},
        // One counter for both: the second document gets the birthday, the third the new year.
        {"2025-01-01", "01-01", "en", {{2, englishBirthday}, {3, englishNewYear}}, 3, {true, true, true}},
        {"2027-02-28", "02-29", "en", {{2, englishBirthday}}, 2, {true, true, true}},
        {"2028-02-28", "02-29", "en", {}, 0, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " birthday " + c.birthday + " " + c.language);
        on(c.today, c.birthday, c.language);
        // A new object for each row starts the counter at 0. The flags carry over between rows,
        // but each row ends with all of them true again.
        FreshSense sense;
        sense.start();
        std::vector<std::pair<int, Texts>> gained;
        // Four documents are one more than the highest threshold, so a greeting given twice in a
        // row would show.
        for (int number = 1; number <= 4; ++number) {
            const auto lyrics = parsedSong();
            // Has to be a copy taken before bless(), as it is the record of what the song held
            // without the greeting.
            const TRVLyricsTupleList before = lyrics->allTuples();
            sense.bless(*lyrics);
            if (Texts added = addedTexts(before, *lyrics); !added.empty()) gained.emplace_back(number, std::move(added));
        }
        EXPECT_EQ(gained, c.gained);
        EXPECT_EQ(sense.songCount(), c.count);
        EXPECT_EQ(flags(), c.flags);
        EXPECT_FALSE(sense.shouldBless());
    }
}

TEST_F(Greetings, StartClearsTheFlagOfEachOccasionThatIsToday) {
    FreshSense sense;
    // This day is both the birthday and January 1st, so two flags are cleared and the middle one
    // stays true.
    on("2025-01-01", "01-01");
    sense.start();
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(sense.shouldBless());
    // Only the date moves on and start() is not called, so the flags are still false;
    // shouldBless() must therefore look at the day as well.
    on("2025-01-02", "01-01");
    EXPECT_FALSE(sense.shouldBless()) << "a cleared flag counts only while its day lasts";
    EXPECT_EQ(sense.songCount(), 0);
}

TEST_F(Greetings, LinesFollowTheLineBeforeTheLongestPauseInStepsOfTwoSeconds) {
    FreshSense sense;
    const auto lyrics = documentWithLinesAt({5.0, 30.0, 31.0, 32.0});
    blessAsSecondOnABirthday(sense, *lyrics);
    const std::vector<std::pair<double, std::string>> expected = {
        {5.0, "line 1"}, {7.0, englishBirthday[0]}, {9.0, englishBirthday[1]}, {11.0, englishBirthday[2]},
        {13.0, englishBirthday[3]}, {30.0, "line 2"}, {31.0, "line 3"}, {32.0, "line 4"},
    };
    EXPECT_EQ(timedLines(lyrics->allTuples()), expected);
    EXPECT_EQ(lyrics->state(), TRV_LYRICS_STATE_OKAY);
}

TEST_F(Greetings, WithoutBlankLinesALongIntroductionAnchorsOnTheZeroTuple) {
    const struct {
        // The song starts at 20 seconds and its lines are 2 seconds apart, so the introduction is
        // the longest pause. Without blank lines the greeting counts from zero and starts at 2;
        // with them it follows the first line at 20 and starts at 22.
        bool needsSpaces;
        double first;  // the first greeting line
    } cases[] = {{false, 2.0}, {true, 22.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needsSpaces);
        FreshSense sense;
        const auto lyrics = documentWithLinesAt({20.0, 22.0, 24.0, 26.0});
        lyrics->setNeedsSpaces(c.needsSpaces);
        blessAsSecondOnABirthday(sense, *lyrics);
        std::vector<double> greetingTimes;
        for (const auto& tuple : lyrics->allTuples()) {
            // A match at position 0 means the text begins with "line ", which marks the song's own
            // lines; the greeting's lines do not begin that way.
            if (tuple->line().rfind("line ", 0) != 0) greetingTimes.push_back(tuple->time().seconds());
        }
        EXPECT_EQ(greetingTimes, (std::vector<double>{c.first, c.first + 2, c.first + 4, c.first + 6}));
        EXPECT_EQ(lyrics->noSpaceTuples().size(), 9u) << "the no-space list is rebuilt with them";
    }
}

TEST_F(Greetings, APauseShorterThanEightSecondsInterleavesTheSongsNextLines) {
    FreshSense sense;
    // The longest pause, from 10 to 16, lasts 6 seconds, but four lines in steps of two need 8.
    // The first two fit at 12 and 14, and the others fall on 16 and 18, where the song's own line
    // comes first.
    const auto lyrics = documentWithLinesAt({10.0, 16.0, 18.0, 20.0, 22.0, 24.0});
    blessAsSecondOnABirthday(sense, *lyrics);
    const std::vector<std::pair<double, std::string>> expected = {
        {10.0, "line 1"}, {12.0, englishBirthday[0]}, {14.0, englishBirthday[1]}, {16.0, "line 2"},
        {16.0, englishBirthday[2]}, {18.0, "line 3"}, {18.0, englishBirthday[3]}, {20.0, "line 4"},
        {22.0, "line 5"}, {24.0, "line 6"},
    };
    EXPECT_EQ(timedLines(lyrics->allTuples()), expected);
}

TEST_F(Greetings, ABarInTheLoginNameSplitsTheSalutation) {
    // The text after the bar becomes a line of its own, so a lone "|" gives a salutation without a
    // name and then an empty line. The name with percent signs must come through unchanged, not be
    // read as a format.
    const struct {
        const char* name;
        Texts lines;
    } cases[] = {
        {"ada|lovelace", {"Hello, ada", "lovelace", "Today is your birthday!", "Happy birthday to you!", "Yours, Quillo."}},
        {"|", {"Hello, ", "", "Today is your birthday!", "Happy birthday to you!", "Yours, Quillo."}},
        {"%@ %d", {"Hello, %@ %d", "Today is your birthday!", "Happy birthday to you!", "Yours, Quillo."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSense sense(c.name);
        const auto lyrics = parsedSong();
        const TRVLyricsTupleList before = lyrics->allTuples();
        blessAsSecondOnABirthday(sense, *lyrics);
        EXPECT_EQ(addedTexts(before, *lyrics), c.lines);
        // Comparing the added texts would not reveal a lost song line; the total size does.
        EXPECT_EQ(lyrics->allTuples().size(), before.size() + c.lines.size());
    }
}

TEST_F(Greetings, AReparseDropsTheGreetingLines) {
    FreshSense sense;
    const auto lyrics = parsedSong();
    const auto parsed = timedLines(lyrics->allTuples());
    blessAsSecondOnABirthday(sense, *lyrics);
    ASSERT_EQ(lyrics->allTuples().size(), parsed.size() + 4);
    // Parsing starts again from the document's source text, which the greeting lines are not part
    // of. Times and texts are compared instead of pointers, as a parse may build new tuples.
    ASSERT_TRUE(lyrics->parse());
    EXPECT_EQ(timedLines(lyrics->allTuples()), parsed);
}

TEST_F(Greetings, ADocumentWithoutLinesGetsNoneAndTheGreetingCountsAsGiven) {
    FreshSense sense;
    // With no line to follow there is no place for a greeting, yet the document still counts as
    // the second and the birthday is marked as done.
    const auto empty = TRVLyrics::lyrics();
    blessAsSecondOnABirthday(sense, *empty);
    EXPECT_TRUE(empty->allTuples().empty());
    EXPECT_EQ(empty->state(), TRV_LYRICS_STATE_UNKNOWN);
    EXPECT_EQ(sense.songCount(), 2);
    EXPECT_TRUE(quillo::senseBirthdayBlessed());

    // The greeting that found no place is not made up for: the next document, though it has lines,
    // gains nothing.
    const auto third = parsedSong();
    const size_t lines = third->allTuples().size();
    sense.bless(*third);
    EXPECT_EQ(third->allTuples().size(), lines);
}

// The counter meets a threshold again only after wrapping past 65535, whatever start does.
TEST_F(Greetings, AfterTheGreetingOnlyTheWrappedCounterMeetsTheThresholdAgain) {
    FreshSense sense;
    blessAsSecondOnABirthday(sense, *TRVLyrics::lyrics());
    // Clears the birthday flag again but leaves the counter at 2, which is already past the point
    // where a greeting is given.
    sense.start();
    const auto empty = TRVLyrics::lyrics();
    // The counter has 16 bits: 2 + 65535 is 65537, which wraps to 1. On the way it does not become
    // 2, so the flag is still false, and the next document brings it to 2 and gets the greeting.
    for (int i = 0; i < 65535; ++i) sense.bless(*empty);
    EXPECT_EQ(sense.songCount(), 1);
    EXPECT_FALSE(quillo::senseBirthdayBlessed());
    const auto lyrics = parsedSong();
    const TRVLyricsTupleList before = lyrics->allTuples();
    sense.bless(*lyrics);
    EXPECT_EQ(addedTexts(before, *lyrics), englishBirthday);
}

}  // namespace
