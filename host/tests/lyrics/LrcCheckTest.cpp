// The check of an LRC text walks it by the parser's rules: it agrees with the parse on every
// shared fixture, and names each item the parse loses with its line and why.
#include "lyrics/LrcCheck.h"

#include "TestData.h"
#include "platform/text/UTF8.h"
#include "trv/TRVLyrics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kind = quillo::LrcCheck::Finding::Kind;

// Read in binary, so line endings reach the parser and the check unchanged. A file that cannot be
// opened gives an empty text.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LrcCheck, AgreesWithTheParseOnEveryFixture) {
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(platform::testing::sourcePath("shared/tests/data"))) {
        if (entry.path().extension() != ".lrc") continue;
        ++files;
        const std::string text = contents(entry.path());
        // Each fixture is parsed twice, without an offset and with -2 given by the caller, since
        // the parser has an overload for each and the check takes both through one optional.
        for (const std::optional<double> offset : {std::optional<double>(), std::optional<double>(-2.0)}) {
            SCOPED_TRACE(entry.path().filename().string() + (offset ? " with offset -2" : ""));
            // A new object for each run, so that nothing of an earlier parse is counted.
            const auto lyrics = TRVLyrics::lyrics();
            lyrics->setAbsoluteString(text);
            const bool parsed = offset ? lyrics->parse(*offset) : lyrics->parse();
            const quillo::LrcCheck check = quillo::LrcCheck::of(text, offset);
            EXPECT_EQ(check.accepted, parsed);
            if (parsed) {
                // The parser's tuples are counted per time tag and not per line of text:
                // "[00:02.00][00:03.00]b" makes two.
                EXPECT_EQ(check.lines, lyrics->allTuples().size());
            } else {
                // The parse gives no reason for a refusal, so here the check only has to report
                // some finding; the table in the next test pins down which.
                EXPECT_TRUE(check.lostAnything()) << "a refusal is told";
            }
        }
    }
    // Guards against a folder without fixtures, where the loop would pass without comparing
    // anything.
    EXPECT_GT(files, 0u);
}

TEST(LrcCheck, NamesEachLostItemWithItsLineAndWhy) {
    // Seven lines of header tags, so that two more "[" make a text taken for LRC.
    const std::string header = "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[re:d]\n[ve:e]\n[length:f]\n";
    const struct {
        const char* name;
        std::string text;
        bool accepted;
        size_t lines;
        // The line counts from 1; 0 goes with a finding about the text as a whole, such as too few
        // brackets. An empty list means that nothing may be reported, as for "[]" with nothing
        // after it to lose.
        std::vector<std::tuple<Kind, size_t, std::string>> findings;  // kind, line, part of why
    } cases[] = {
        {"nothing lost", header + "[00:01.00]a\n[00:02.00][00:03.00]b\n[00:04.00]\n", true, 4, {}},
        {"a tag that is no time", header + "[00:01.00]a\n[xx:01.00]gone\n[00:02.00]b\n", true, 2,
         {{Kind::dropped, 9, "a tag that is no time"}}},
        {"a bracket inside a line", header + "[00:01.00]Hello [la] world\n", true, 1,
         {{Kind::dropped, 8, "\"[la]\", a tag that is no time"}}},
        {"whole seconds after hundredths", header + "[00:01.00]a\n[00:02]b\n", true, 1,
         {{Kind::dropped, 9, "a time in whole seconds where the first tag has hundredths"}}},
        {"hundredths after whole seconds", header + "[00:01]a\n[00:02.50]b\n", true, 1,
         {{Kind::dropped, 9, "a time with hundredths where the first tag has whole seconds"}}},
        {"an empty tag ends it", header + "[00:01.00]a\n[]\n[00:02.00]b\n", true, 1,
         {{Kind::ended, 9, "an empty tag \"[]\" ends the parse"}}},
        {"an empty tag with nothing after", header + "[00:01.00]a\n[]\n", true, 1, {}},
        {"a broken tag run", header + "[00:01.00]a\n[00:02.00][ar:x]b\n", false, 0,
         {{Kind::refused, 9, "a run of time tags goes on with \"[ar:x]\""}}},
        {"a first tag in neither form", header + "[0a:bc]a\n[00:02.00]b\n[c]", false, 0,
         {{Kind::refused, 8, "neither form"}}},
        {"too few brackets", "[00:01.00]a\n", false, 0, {{Kind::refused, 0, "fewer than nine"}}},
        {"no time tag", header + "[x][y]", true, 0, {{Kind::dropped, 0, "\"[0\" never appears"}}},
        {"the offset tag after a line, applied", header + "[00:01.00]a\n[offset:500]\n[00:02.00]b\n", true, 2, {}},
        {"a second offset tag, not applied", "[offset:100]\n" + header + "[00:01.00]a\n[OFFSET:500]\n[00:02.00]b\n",
         true, 2, {{Kind::dropped, 10, "\"[OFFSET:500]\", a tag that is no time"}}},
        {"text after the applied offset tag", header + "[00:01.00]a\n[offset:500]stray\n[00:02.00]b\n", true, 2,
         {{Kind::dropped, 9, "the text after the offset tag"}}},
        {"a title line before the first time tag", "Evening Wind\n" + header + "[00:01.00]a\n[00:02.00]b\n", true, 2,
         {{Kind::dropped, 1, "before the first \"[0\""}}},
        {"a time in another form before the first", header + "[1:02.00]early\n[00:03.00]b\n[00:04.00]c\n", true, 2,
         {{Kind::dropped, 8, "a tag before the first \"[0\""}}},
        {"text after a header tag", "[ti:t] the title\n" + header + "[00:01.00]a\n", true, 1,
         {{Kind::dropped, 1, "text after a header tag"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No offset is passed, so an offset tag in the text can take effect. In these cases the
        // first one does, and a second is reported as dropped.
        const quillo::LrcCheck check = quillo::LrcCheck::of(c.text);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.lines, c.lines);
        // Fatal, because the loop below indexes the check's findings by the number expected.
        ASSERT_EQ(check.findings.size(), c.findings.size());
        for (size_t i = 0; i < c.findings.size(); ++i) {
            const auto& [kind, line, why] = c.findings[i];
            EXPECT_EQ(check.findings[i].kind, kind);
            EXPECT_EQ(check.findings[i].line, line);
            // Only a part of the reason is compared, so the wording around it can change; the full
            // reason is printed on a failure.
            EXPECT_NE(check.findings[i].why.find(why), std::string::npos) << check.findings[i].why;
        }
    }
}

TEST(LrcCheck, CutsAnExcerptAtACharacterBoundary) {
    const std::string header = "[ti:t]\n[ar:a]\n[al:b]\n[by:c]\n[re:d]\n[ve:e]\n[length:f]\n";
    // Each padding moves the cut to another byte of a three-byte character.
    for (const std::string padding : {"", "a", "ab"}) {
        SCOPED_TRACE("padding \"" + padding + "\"");
        // The fourteen characters take three bytes each, so after "[xx]" the item has 46, 47 or 48
        // bytes with the padding. A character can end at byte 4, 5 or 6 plus a multiple of three,
        // which between them cover each remainder.
        const std::string item = "[xx]" + padding + "晚风吹过旧河岸晚风吹过旧河岸";
        const quillo::LrcCheck check = quillo::LrcCheck::of(header + "[00:01.00]a\n" + item + "\n");
        // The item's line is the only loss in the text. The assertion is fatal because the first
        // finding is read next.
        ASSERT_EQ(check.findings.size(), 1u);
        const std::string& shown = check.findings[0].item;
        EXPECT_TRUE(platform::isValidUTF8(shown)) << shown;
        // The excerpt must be the plain beginning of the item, with nothing added to mark the cut.
        EXPECT_EQ(item.compare(0, shown.size(), shown), 0) << shown;
        // With whole characters the shortest lengths that pass are 22, 23 and 24 bytes for the
        // three paddings, six characters each time. This keeps a cut from giving away more than it
        // must.
        EXPECT_GE(shown.size(), 22u) << "as much as fits";
    }
}

}  // namespace
