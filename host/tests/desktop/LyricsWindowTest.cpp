/*
 * Opens lyrics windows on a display and checks what they show: their text, their pixels and the
 * frames they draw. A test fills WindowSession::Options with a file, a clock position and a window
 * shape, builds a session from them, and reads the window once open() has succeeded. Expected
 * places come from the area's own frameAt(), so the pixel checks compare the drawing with the
 * layout instead of with stored images. Tests about drawing attach a Drawn to the area, move the
 * clock and run the main loop until a newer frame is recorded. That order matters: a frame count
 * taken after the clock is set could already include the awaited frame.
 */
#include "desktop/LyricsStyle.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/WindowSession.h"
#include "platform/image/Image.h"
#include "trv/TRVLyrics.h"
#include "WindowTesting.h"
#include "X11Damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quillo::desktop {
namespace {

// Worked out during static initialisation, before a fixture has opened the display, so finding the
// sample must not need GTK.
const std::string samplePath = testing::sampleLrc().string();

// Reads one pixel from tightly packed rows of four bytes and scales its channels to 0 to 1; alpha
// is dropped. In an image 800 wide, x 3 and y 2 give byte (2 * 800 + 3) * 4 = 6412. Nothing is
// range-checked, so the caller keeps x and y inside the image.
LyricsStyle::Colour pixel(const platform::Image& image, int x, int y) {
    const auto* at = image.rgba().data() + (static_cast<size_t>(y) * image.width() + static_cast<size_t>(x)) * 4;
    return {at[0] / 255.0, at[1] / 255.0, at[2] / 255.0};
}

bool near(LyricsStyle::Colour a, LyricsStyle::Colour b) {
    return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02;
}

// Whether any pixel of the row range, across the whole width, has the colour.
bool rowsHold(const platform::Image& image, int from, int to, LyricsStyle::Colour colour) {
    // The range is half open and cut to the image, so callers may pass a negative start or end. A
    // range that is empty after the cut holds no colour: with a line's top at 15, the rows from 0
    // to top - 20 give false.
    for (int y = std::max(from, 0); y < std::min(to, static_cast<int>(image.height())); ++y) {
        for (int x = 0; x < static_cast<int>(image.width()); ++x) {
            if (near(pixel(image, x, y), colour)) return true;
        }
    }
    return false;
}

// The band and the current line's colour are on the current line's rows and nowhere else.
void expectHighlightWhereLaidOut(const platform::Image& image, WindowSession& session, const LyricsStyle& style,
                                 double at) {
    // The placed lines are in the area's coordinates but the screenshot is of the window's
    // content, so the area's origin within the content is added to every position below.
    LyricsArea& area = session.window().lyricsArea();
    graphene_rect_t bounds;
    // A failed ASSERT leaves this helper only, not the test that called it; it also needs the
    // helper to return void.
    ASSERT_TRUE(gtk_widget_compute_bounds(area.widget(), session.window().content(), &bounds));
    const auto frame = area.frameAt(at);
    const auto current = std::find_if(frame.lines.begin(), frame.lines.end(),
                                      [](const auto& line) { return line.role == LyricsLayout::Role::current; });
    ASSERT_NE(current, frame.lines.end());
    const int top = static_cast<int>(bounds.origin.y + current->top);
    // Heights from the lyrics are unscaled, while the current line is drawn at its own scale, so
    // the scale has to be applied to reach the row's drawn bottom.
    const int bottom = top + static_cast<int>(area.lyrics()->lyrics().highestLine() / 2.0f * current->scale);
    EXPECT_TRUE(near(pixel(image, static_cast<int>(bounds.origin.x) + 12, (top + bottom) / 2), style.band));
    EXPECT_TRUE(rowsHold(image, top, bottom, style.sung));
    // The 20 pixels left out on either side keep the edge of the row itself out of the search for
    // stray colour.
    EXPECT_FALSE(rowsHold(image, 0, top - 20, style.sung));
    EXPECT_FALSE(rowsHold(image, bottom + 20, static_cast<int>(image.height()), style.sung));
    EXPECT_FALSE(rowsHold(image, 0, top - 20, style.band));
}

class LyricsWindowTest : public ::testing::Test {
protected:
    // Runs before each test body, because GTK widgets cannot be made until a display is open.
    void SetUp() override { testing::openDisplay(); }
};

// One window to photograph: its shape, its style and the position in seconds at which the clock
// stands. The style is a pointer to one of the shared LyricsStyle objects, so the expected colours
// are the very ones the window was given.
struct ShotCase {
    LyricsLayout::Mode mode;
    const LyricsStyle* style;
    int width;
    int height;
    double at;
};

TEST_F(LyricsWindowTest, TheScreenshotShowsTheHighlightedLineWhereTheLayoutPutsIt) {
    const ShotCase cases[] = {
        {LyricsLayout::Mode::full, &LyricsStyle::light, 800, 500, 27.0},
        {LyricsLayout::Mode::full, &LyricsStyle::dark, 1100, 700, 44.0},
        {LyricsLayout::Mode::full, &LyricsStyle::light, 420, 600, 12.0},
        {LyricsLayout::Mode::compact, &LyricsStyle::dark, 700, 0, 27.0},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.at);
        // The options are complete before the session is built from them. With a screenshot path
        // set, run() is expected to end by itself with 0, and the PNG is read only after that.
        WindowSession::Options options;
        options.window = {c.mode, c.style, c.width, c.height};
        options.file = samplePath;
        options.at = c.at;
        const auto png = testing::scratchFolder() / "shot.png";
        options.screenshot = png.string();
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        ASSERT_EQ(session.run(), 0);

        const auto image = testing::readPng(png);
        ASSERT_TRUE(image);
        GtkWidget* content = session.window().content();
        // The picture must match the content widget pixel for pixel, or the positions computed
        // from widget bounds below would point at the wrong rows.
        EXPECT_EQ(image->width(), static_cast<uint32_t>(gtk_widget_get_width(content)));
        EXPECT_EQ(image->height(), static_cast<uint32_t>(gtk_widget_get_height(content)));
        // The compact case asks for height 0, which is no size to compare with, so the requested
        // size is checked in full mode only.
        if (c.mode == LyricsLayout::Mode::full) {
            EXPECT_EQ(image->width(), static_cast<uint32_t>(c.width));
            EXPECT_EQ(image->height(), static_cast<uint32_t>(c.height));
        }

        // The session is still alive after run(), so its area can be asked for the layout at the
        // same position the picture was taken.
        expectHighlightWhereLaidOut(*image, session, *c.style, c.at);
    }
}

TEST_F(LyricsWindowTest, TheHighlightedLineAndTheHeaderCanBeReadFromTheWidgets) {
    struct Case {
        double at;
        std::string current;
    };
    // The file's offset of +250 ms makes each line begin a quarter second after its tag.
    const Case cases[] = {{8.0, "Evening rain is falling on the quay"}, {31.0, "河上的灯 带我回家"}};
    for (const Case& c : cases) {
        WindowSession::Options options;
        options.file = samplePath;
        options.at = c.at;
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        // Waits until the content is mapped, so that the text is read from a window that is really
        // on screen.
        ASSERT_TRUE(testing::runUntil([&] { return gtk_widget_get_mapped(session.window().content()); }));
        EXPECT_EQ(session.window().lyricsArea().currentLine(), c.current);
        EXPECT_EQ(session.window().headerTitle(), "Lanterns on the River / 河上的灯");
        // The offset is shown in seconds with its sign: +250 ms reads as +0.25 s. The header comes
        // from the file, so both positions expect the same one.
        EXPECT_EQ(session.window().headerDetail(), "The Quillo Sample Band  \u00b7  file sample.lrc  \u00b7  offset +0.25 s");
    }
}

TEST_F(LyricsWindowTest, WithoutLyricsTheStateLineSaysWhy) {
    struct Case {
        // An empty optional leaves options.file untouched, which differs from a file whose text is
        // empty.
        std::optional<std::string> fileText;  // none: no --file
        std::string missing;                  // a --file that is not there
        std::string state;
    };
    // Four ways to have no lyrics: no file asked for, a file that is absent, text without times,
    // and text whose run of tags is broken. The last two share their first words, and the last one
    // also expects the reason in brackets.
    const Case cases[] = {
        {std::nullopt, "", "No lyrics: open a file with --file"},
        {std::nullopt, "absent.lrc", "No lyrics: "},
        {"just some words\nand no times at all\n", "", "No lyrics: words.lrc is no LRC text"},
        {"[00:01.00][ar:x]a run broken\n", "", "No lyrics: words.lrc is no LRC text (a run of time tags"},
    };
    for (const Case& c : cases) {
        WindowSession::Options options;
        if (c.fileText) options.file = testing::writeFile("words.lrc", *c.fileText).string();
        // The path is only put together, never created, so opening it has to fail. The session
        // must still open, since the window is where the reason is shown.
        if (!c.missing.empty()) options.file = (testing::scratchFolder() / c.missing).string();
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        const auto& state = session.window().lyricsArea().state();
        ASSERT_TRUE(state);
        // rfind with position 0 tests for a prefix, so an expected text may stop early. That lets
        // the case of the absent file leave out what follows "No lyrics: ", which is then searched
        // for the file's name.
        EXPECT_EQ(state->rfind(c.state, 0), 0u) << *state;
        if (!c.missing.empty()) {
            EXPECT_NE(state->find(c.missing), std::string::npos) << *state;
        }
        EXPECT_EQ(state->find("lyrics.statue"), std::string::npos) << "a key, not words: " << *state;
        EXPECT_FALSE(session.window().lyricsArea().currentLine());
    }
}

// A file of the user's own with a few timed lines and no header: fewer "[" than a download
// from the lyrics site needs, and shown in time all the same.
TEST_F(LyricsWindowTest, AShortFileIsShownTimed) {
    const auto path = testing::writeFile("short.lrc", "[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n"
                                                      "[00:04.00]four\n[00:05.00]five\n");
    WindowSession::Options options;
    options.file = path.string();
    // Half way between the tags of "two" and "three"; the file has no offset tag, so the tags are
    // the times themselves.
    options.at = 2.5;
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    EXPECT_FALSE(session.window().lyricsArea().state());
    EXPECT_EQ(session.window().lyricsArea().currentLine(), "two");
}

TEST_F(LyricsWindowTest, WordTimedLinesAreShownWithoutTheirTagsAndSungWithTheOffset) {
    // At 2.2 s on the tags' clock "Paper boats " is sung and "and " two fifths; the file's
    // offset moves the words as it moves the line.
    const struct {
        const char* offsetTag;
        // Each position is 2.2 s plus the file's offset: 2.2 + 2.0 = 4.2 and 2.2 - 0.5 = 1.7. All
        // three cases therefore stand at the same point of the line and expect the same result.
        double at;
    } cases[] = {{"[offset:0]", 2.2}, {"[offset:2000]", 4.2}, {"[offset:-500]", 1.7}};
    for (const auto& c : cases) {
        const auto path = testing::writeFile(
            "words.lrc", "[00:01.00]<00:01.00>Paper <00:01.50>boats <00:02.00>and <00:02.50>willows\n"
                         "[00:04.00]<00:04.00>纸<00:04.40>船\n[00:06.00]end\n"
                         "[ti:Paper Boats]\n[ar:Sample]\n[al:Words]\n[by:quillo]\n" + std::string(c.offsetTag) + "\n[re:x]\n");
        WindowSession::Options options;
        options.file = path.string();
        options.at = c.at;
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        EXPECT_EQ(session.window().lyricsArea().currentLine(), "Paper boats and willows") << c.offsetTag;
        const auto& lyrics = *session.window().lyricsArea().lyrics();
        const auto sung = lyrics.sungAt(*lyrics.lineBegunAt(c.at), c.at);
        ASSERT_TRUE(sung) << c.offsetTag;
        // Both ends are byte positions in the line without its tags: 12 after "Paper boats " and
        // 16 after "Paper boats and ". The word being sung lies between them.
        EXPECT_EQ(sung->done, std::string("Paper boats ").size()) << c.offsetTag;
        EXPECT_EQ(sung->next, std::string("Paper boats and ").size()) << c.offsetTag;
        // "and " lasts from 2.0 s to 2.5 s on the tags' clock, so at 2.2 s the share sung is 0.2 /
        // 0.5 = 0.4.
        EXPECT_NEAR(sung->fraction, 0.4, 1e-6) << c.offsetTag;
    }
}

TEST_F(LyricsWindowTest, TheOffsetKeysMoveTheLinesAndSaveTheOffsetIntoTheFile) {
    std::string text = "[ti:Keys]\n[ar:Sample]\n[offset:100]\n";
    // Stopping at 9 keeps the seconds at two digits, as the "0" is put in front of n.
    for (int n = 1; n <= 9; ++n) text += "[00:0" + std::to_string(n) + ".00]line " + std::to_string(n) + "\n";
    const auto path = testing::writeFile("keys.lrc", text);
    WindowSession::Options options;
    options.file = path.string();
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    // Fetches the lyrics from the area on each call instead of holding on to them, so it sees the
    // state after the keys pressed in between.
    const auto startOfFirst = [&] { return session.window().lyricsArea().lyrics()->lyrics().tupleAtIndex(0)->time().seconds(); };
    // The first tag is at 1.00 s and the file's own offset of 100 ms is already applied.
    EXPECT_NEAR(startOfFirst(), 1.1, 1e-9);
    // Three steps up and one down leave two steps of 0.1 s, which take the offset from 100 ms to
    // 300 ms and the first line from 1.1 s to 1.3 s.
    for (const guint key : {GDK_KEY_plus, GDK_KEY_plus, GDK_KEY_minus, GDK_KEY_plus}) {
        EXPECT_TRUE(session.window().press(key));
    }
    EXPECT_NEAR(startOfFirst(), 1.3, 1e-9);
    EXPECT_NE(session.window().headerDetail().find("offset +0.30 s"), std::string::npos) << session.window().headerDetail();
    EXPECT_TRUE(session.window().press(GDK_KEY_s));
    EXPECT_EQ(session.window().message(), "Saved the offset +0.30 s into keys.lrc");
    // Reads the file from disk after the save: the new tag must be there and the old one gone, so
    // the tag is replaced and not added a second time.
    std::ifstream saved(path);
    std::stringstream bytes;
    bytes << saved.rdbuf();
    EXPECT_NE(bytes.str().find("[offset:300]"), std::string::npos) << bytes.str();
    EXPECT_EQ(bytes.str().find("[offset:100]"), std::string::npos);
}

// Counts the frames the lyrics view draws, with the clock's position at each.
struct Drawn {
    std::vector<double> at;
    explicit Drawn(LyricsArea& area) {
        // The lambda captures nothing and gets this object back through the pointer passed beside
        // it. The object must therefore stay at the same address while the area can draw: do not
        // copy or move it.
        area.setDrawnObserver([](void* self, double seconds) { static_cast<Drawn*>(self)->at.push_back(seconds); }, this);
    }
    // Both ends are included, so within(t, t) counts the frames drawn at exactly t, which is how a
    // frame from a stopped clock is found.
    size_t within(double from, double to) const {
        return static_cast<size_t>(std::count_if(at.begin(), at.end(), [&](double s) { return s >= from && s <= to; }));
    }
};

// A line far wider than the view (capitals without descenders, so that a row's ink is its
// capitals' height) wraps in the window and the strip, its letters as tall as in the other lines
// or at least three quarters of that, instead of made smaller until it fits one row.
TEST_F(LyricsWindowTest, ALongLineWrapsAndItsLettersStayReadable) {
    const std::string longLine = "HOLD THE LANTERN HIGH AND WALK THE RIVER HOME TONIGHT EVERY WINDOW LIT FOR ME ALONG THE STONE";
    const auto path = testing::writeFile("long.lrc", "[00:01.00]SHORT\n[00:03.00]" + longLine + "\n[00:06.00]END\n");
    const struct {
        LyricsLayout::Mode mode;
        int width;
        int height;
    } cases[] = {{LyricsLayout::Mode::full, 800, 500}, {LyricsLayout::Mode::compact, 700, 0}, {LyricsLayout::Mode::full, 420, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        WindowSession::Options options;
        options.window = {c.mode, &LyricsStyle::light, c.width, c.height};
        options.file = path.string();
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        LyricsArea& area = session.window().lyricsArea();
        Drawn drawn(area);
        ASSERT_TRUE(testing::runUntil([&] { return !drawn.at.empty(); }));
        const auto at = [&](double seconds) {
            // The count is taken before the clock is set, so the wait below ends with a frame that
            // belongs to the new position.
            const size_t frames = drawn.at.size();
            area.setClock(LyricsClock::stoppedAt(seconds));
            EXPECT_TRUE(testing::runUntil([&] { return drawn.at.size() > frames; }));  // a screenshot shows the last frame
            const auto image = testing::screenshotOf(session.window().content());
            // Without an image the result is empty, and the checks on the number of rows then fail
            // instead of reading nothing.
            return image ? testing::inkOf(*image, area.widget(), session.window().content(), LyricsStyle::light.sung)
                         : std::vector<testing::Ink>{};
        };
        // Both positions are half a second after their line's tag, when the move into place is
        // over and the rows stand still.
        const auto shortRows = at(1.5);
        ASSERT_EQ(shortRows.size(), 1u);
        const auto longRows = at(3.5);
        EXPECT_GE(longRows.size(), 2u);
        for (const auto& row : longRows) {
            // Rounded down because ink is counted in whole pixels: if the short line is 17 high,
            // 0.75 * 17 = 12.75 and a row of 12 still passes.
            EXPECT_GE(row.height(), std::floor(0.75 * shortRows.front().height())) << "a row at " << row.top;
            EXPECT_LE(row.height(), shortRows.front().height());
        }
    }
}

// The sample's lines begin a quarter second after their tags; "Lanterns on the river, carry me
// home" is current from 25.25 s to 30.45 s.
TEST_F(LyricsWindowTest, APositionThatChangesNothingShownDrawsNothing) {
    WindowSession::Options options;
    options.file = samplePath;
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    area.setClock(LyricsClock::stoppedAt(27.0));
    Drawn drawn(area);
    ASSERT_TRUE(testing::runUntil([&] { return !drawn.at.empty(); }));
    // All four readings fall inside the line's time and after its move has ended at about 25.6 s,
    // so the picture stays the same, whether the clock is stopped, running or set back.
    for (const LyricsClock reading : {LyricsClock::stoppedAt(27.5), LyricsClock::stoppedAt(29.9), LyricsClock::runningFrom(28.0),
                                      LyricsClock::stoppedAt(26.0)}) {
        area.setClock(reading);
        // Gives the area several frames in which it could draw, so that an unwanted repaint would
        // have been recorded by the time of the check.
        testing::runFrames(area.widget(), 4);
    }
    // The one frame is the first, awaited above before the readings began.
    EXPECT_EQ(drawn.at.size(), 1u);
    const size_t before = drawn.at.size();
    area.setClock(LyricsClock::stoppedAt(31.0));
    EXPECT_TRUE(testing::runUntil([&] { return drawn.at.size() > before; })) << "another line is drawn";
    // A seek while a line moves into place, and a pause there, are drawn too.
    for (const double from : {25.26, 30.46}) {
        // Each start is 0.01 s after a line change, so the new line is still moving when the clock
        // is stopped somewhere else.
        area.setClock(LyricsClock::runningFrom(from));
        ASSERT_TRUE(testing::runUntil([&] { return drawn.within(from, from + 0.3) > 0; }));
        area.setClock(LyricsClock::stoppedAt(from + 14.0));
        // Left running, the clock would need nearly 14 s to reach this position, far more than the
        // 5 s allowed, so only the seek can bring the frame.
        EXPECT_TRUE(testing::runUntil([&] { return drawn.within(from + 14.0, from + 14.0) > 0; }, std::chrono::seconds(5)));
    }
}

// A line change is drawn while the new line moves into place (0.35 s), then nothing more until
// the next line; a word-timed line is drawn while its words are sung, and not after its end tag.
TEST_F(LyricsWindowTest, FramesAreDrawnWhileLinesMoveAndWordsAreSungOnly) {
    const auto path = testing::writeFile("frames.lrc", "[00:01.00]one\n[00:02.00]<00:02.00>Paper <00:02.50>boats<00:02.90>\n"
                                                       "[00:05.00]three\n");
    WindowSession::Options options;
    options.file = path.string();
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    ASSERT_TRUE(testing::runUntil([&] { return gtk_widget_get_mapped(area.widget()); }));
    Drawn drawn(area);
    // Starts 0.1 s before the first line, so that its whole move is recorded.
    area.setClock(LyricsClock::runningFrom(0.9));
    ASSERT_TRUE(testing::runUntil([&] { return area.clock().position() > 3.6; }));
    // With a move of 0.35 s this is 0.45 s, so line one may draw from 1.0 to 1.45 s and has to be
    // still from there until line two.
    const double move = LyricsLayout::moveSeconds + 0.1;  // and a frame or two late on a loaded machine
    EXPECT_GE(drawn.within(1.0, 1.0 + move), 2u) << "the move of line one";
    // Ends just short of 2.0 s because a frame drawn at 2.0 s already belongs to the next line.
    EXPECT_EQ(drawn.within(1.0 + move, 2.0 - 0.001), 0u) << "line one in place";
    // Counting starts at 2.45 s, after the move of line two, so these frames can only come from
    // its words, the last of which ends at 2.9 s.
    EXPECT_GE(drawn.within(2.0 + move, 2.9), 2u) << "the words sung";
    // Begins 0.1 s after the end tag, which leaves room for one last frame with the whole line
    // sung.
    EXPECT_EQ(drawn.within(3.0, 3.6), 0u) << "after the end tag";
}

// While a word-timed line is sung only its band is drawn again: the X server is told of nothing
// drawn above or below the current line's rows.
TEST_F(LyricsWindowTest, AWordTimedLineBeingSungRepaintsOnlyItsBand) {
    const auto path = testing::writeFile("band.lrc", "[00:01.00]one\n[00:02.00]<00:02.00>Paper <00:02.40>boats <00:02.80>and "
                                                     "<00:03.20>willows<00:03.60>\n[00:06.00]three\n[00:07.00]four\n");
    WindowSession::Options options;
    options.file = path.string();
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    LyricsArea& area = session.window().lyricsArea();
    Drawn drawn(area);
    area.setClock(LyricsClock::runningFrom(2.45));  // the line in place, its second word being sung
    ASSERT_TRUE(testing::runUntil([&] { return drawn.within(2.45, 3.0) > 0; }));
    // Watching starts only once the line is in place, since the line change itself repaints more
    // than the band.
    testing::X11Damage damage(session.window().window());
    ASSERT_TRUE(damage.watching());
    // The sync makes the server handle what has been sent so far, and the first take() then throws
    // that damage away, so the list read later holds only what came after.
    gdk_display_sync(gdk_display_get_default());
    damage.take();
    // Stops at 3.4 s while "willows" is still being sung, before the end tag at 3.6 s and well
    // before the next line moves the column.
    ASSERT_TRUE(testing::runUntil([&] { return area.clock().position() > 3.4; }));
    gdk_display_sync(gdk_display_get_default());
    const auto drawnRectangles = damage.take();
    // Without a least number the loop over the rectangles would pass even if nothing had been
    // drawn.
    EXPECT_GE(drawnRectangles.size(), 3u);

    // The line stands still from the end of its move until the next line, so the layout at 3.0 s
    // holds for the whole time watched.
    const auto frame = area.frameAt(3.0);
    const auto current = std::find_if(frame.lines.begin(), frame.lines.end(), [](const auto& line) { return line.index == 1; });
    const auto next = std::find_if(frame.lines.begin(), frame.lines.end(), [](const auto& line) { return line.index == 2; });
    ASSERT_TRUE(current != frame.lines.end() && next != frame.lines.end());
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(area.widget(), GTK_WIDGET(session.window().window()), &bounds));
    double x = 0;
    double y = 0;
    // Damage is reported in the coordinates of the window's surface, whose origin can differ from
    // the widget's, as when shadows are drawn around it. The shift is added to the bounds.
    gtk_native_get_surface_transform(GTK_NATIVE(session.window().window()), &x, &y);
    // With the current line at 200 and the next at 240, the gap is 40, and drawing may reach from
    // 180 to 242 before the window's shifts are added: half a gap above and 2 pixels into the next
    // line's place.
    const double rowGap = next->top - current->top;
    const double above = y + bounds.origin.y + current->top - rowGap / 2;
    const double below = y + bounds.origin.y + next->top + 2;
    for (const auto& drawnRectangle : drawnRectangles) {
        EXPECT_GE(drawnRectangle.y, above) << drawnRectangle.y << "+" << drawnRectangle.height;
        EXPECT_LE(drawnRectangle.y + drawnRectangle.height, below) << drawnRectangle.y << "+" << drawnRectangle.height;
    }
}

// The pixels of the area drawn at once into an image, as paintInto draws them.
std::vector<uint8_t> paintedRGBA(LyricsArea& area, int width, int height) {
    // RGB24 keeps each pixel in 32 bits with the upper eight unused, so alpha is not read from it
    // but written as 255 below.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    area.paintInto(cr, width, height);
    cairo_destroy(cr);
    // Cairo may still hold drawing back; the flush has to come before the bytes are read directly.
    cairo_surface_flush(surface);
    std::vector<uint8_t> rgba;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by the stride, since Cairo may pad them beyond width * 4 bytes.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            // Cairo stores the pixel as a whole number in the machine's byte order. Copied into a
            // uint32_t, it can be split by shifts on either order: 0x00123456 gives 0x12, 0x34,
            // 0x56.
            std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                     static_cast<uint8_t>(pixel), 255});
        }
    }
    cairo_surface_destroy(surface);
    return rgba;
}

// A word-timed line is shown from parts kept over frames (the lines around, the band unsung and
// sung, the column of the wipe's edge): on screen it is, to the pixel, the frame drawn at once,
// mid-word, on either side of a kept part's edge, in a wrapped row and in the strip.
TEST_F(LyricsWindowTest, AWordTimedFrameShowsThePixelsOfTheFrameDrawnAtOnce) {
    const auto path = testing::writeFile(
        "pixels.lrc", "[00:01.00]<00:01.00>love <00:01.78>night <00:02.57>river <00:03.35>light <00:04.14>dream<00:04.92>\n"
                      "[00:05.90]<00:05.90>through <00:06.68>the <00:07.47>city <00:08.25>of <00:09.04>stars<00:09.82>\n"
                      "[00:10.80]<00:10.80>heart <00:11.58>sings <00:12.37>tonight <00:13.15>forever <00:13.94>home<00:14.72>\n"
                      "[00:15.70]<00:15.70>river <00:16.48>light\n");
    const struct {
        LyricsLayout::Mode mode;
        const LyricsStyle* style;
        int width;
        int height;
    } cases[] = {{LyricsLayout::Mode::full, &LyricsStyle::light, 800, 500},
                 {LyricsLayout::Mode::full, &LyricsStyle::dark, 420, 600},
                 {LyricsLayout::Mode::compact, &LyricsStyle::dark, 700, 0}};
    for (const auto& c : cases) {
        WindowSession::Options options;
        options.window = {c.mode, c.style, c.width, c.height};
        options.file = path.string();
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        LyricsArea& area = session.window().lyricsArea();
        Drawn drawn(area);
        // 2.45 and 4.71 stand inside a word, 3.37 just after "light" begins at 3.35, and 9.0 just
        // before "of" ends at 9.04. At 14.9 the third line is past its end tag of 14.72 and wholly
        // sung. The area is kept throughout, so parts left from one position meet the next.
        for (const double at : {2.45, 3.37, 4.71, 7.3, 8.4, 9.0, 14.9}) {
            SCOPED_TRACE(::testing::Message() << c.width << " wide at " << at);
            const size_t frames = drawn.at.size();
            // The clock is stopped, so the frame on screen and the one painted afterwards show the
            // same moment.
            area.setClock(LyricsClock::stoppedAt(at));
            ASSERT_TRUE(testing::runUntil([&] { return drawn.at.size() > frames; }));
            const auto shown = testing::screenshotOf(area.widget());
            ASSERT_TRUE(shown);
            // Painted at the size of the screenshot, so that the layout wraps alike and the two
            // buffers can be compared byte by byte.
            const std::vector<uint8_t> painted = paintedRGBA(area, static_cast<int>(shown->width()),
                                                             static_cast<int>(shown->height()));
            ASSERT_EQ(shown->rgba().size(), painted.size());
            size_t differing = 0;
            // Counts differing bytes, not pixels. Alpha is included and is 255 in the painted
            // copy, so the screenshot has to be opaque as well.
            for (size_t i = 0; i < painted.size(); ++i) differing += shown->rgba()[i] != painted[i];
            EXPECT_EQ(differing, 0u);
        }
    }
}

}  // namespace
}  // namespace quillo::desktop
