#include "desktop/LyricsStyle.h"
#include "view/LyricsWithWordTimes.h"
#include "desktop/WindowSession.h"
#include "platform/image/Image.h"
#include "trv/TRVLyrics.h"
#include "WindowTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillo::desktop {
namespace {

const std::string samplePath = testing::sampleLrc().string();

LyricsStyle::Colour pixel(const platform::Image& image, int x, int y) {
    const auto* at = image.rgba().data() + (static_cast<size_t>(y) * image.width() + static_cast<size_t>(x)) * 4;
    return {at[0] / 255.0, at[1] / 255.0, at[2] / 255.0};
}

bool near(LyricsStyle::Colour a, LyricsStyle::Colour b) {
    return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02;
}

// Whether any pixel of the row range, across the whole width, has the colour.
bool rowsHold(const platform::Image& image, int from, int to, LyricsStyle::Colour colour) {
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
    LyricsArea& area = session.window().lyricsArea();
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(area.widget(), session.window().content(), &bounds));
    const auto frame = area.frameAt(at);
    const auto current = std::find_if(frame.lines.begin(), frame.lines.end(),
                                      [](const auto& line) { return line.role == LyricsLayout::Role::current; });
    ASSERT_NE(current, frame.lines.end());
    const int top = static_cast<int>(bounds.origin.y + current->top);
    const int bottom = top + static_cast<int>(area.lyrics()->lyrics().highestLine() / 2.0f * current->scale);
    EXPECT_TRUE(near(pixel(image, static_cast<int>(bounds.origin.x) + 12, (top + bottom) / 2), style.band));
    EXPECT_TRUE(rowsHold(image, top, bottom, style.sung));
    EXPECT_FALSE(rowsHold(image, 0, top - 20, style.sung));
    EXPECT_FALSE(rowsHold(image, bottom + 20, static_cast<int>(image.height()), style.sung));
    EXPECT_FALSE(rowsHold(image, 0, top - 20, style.band));
}

class LyricsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { testing::openDisplay(); }
};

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
        EXPECT_EQ(image->width(), static_cast<uint32_t>(gtk_widget_get_width(content)));
        EXPECT_EQ(image->height(), static_cast<uint32_t>(gtk_widget_get_height(content)));
        if (c.mode == LyricsLayout::Mode::full) {
            EXPECT_EQ(image->width(), static_cast<uint32_t>(c.width));
            EXPECT_EQ(image->height(), static_cast<uint32_t>(c.height));
        }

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
        ASSERT_TRUE(testing::runUntil([&] { return gtk_widget_get_mapped(session.window().content()); }));
        EXPECT_EQ(session.window().lyricsArea().currentLine(), c.current);
        EXPECT_EQ(session.window().headerTitle(), "Lanterns on the River / 河上的灯");
        EXPECT_EQ(session.window().headerDetail(), "The Quillo Sample Band  \u00b7  file sample.lrc  \u00b7  offset +0.25 s");
    }
}

TEST_F(LyricsWindowTest, WithoutLyricsTheStateLineSaysWhy) {
    struct Case {
        std::optional<std::string> fileText;  // none: no --file
        std::string missing;                  // a --file that is not there
        std::string state;
    };
    const Case cases[] = {
        {std::nullopt, "", "No lyrics: open a file with --file"},
        {std::nullopt, "absent.lrc", "No lyrics: "},
        {"just some words\nand no times at all\n", "", "No lyrics: words.lrc is no LRC text"},
        {"[00:01.00][ar:x]a run broken\n", "", "No lyrics: words.lrc is no LRC text (a run of time tags"},
    };
    for (const Case& c : cases) {
        WindowSession::Options options;
        if (c.fileText) options.file = testing::writeFile("words.lrc", *c.fileText).string();
        if (!c.missing.empty()) options.file = (testing::scratchFolder() / c.missing).string();
        WindowSession session(options);
        ASSERT_TRUE(session.open());
        const auto& state = session.window().lyricsArea().state();
        ASSERT_TRUE(state);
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
        EXPECT_EQ(sung->done, std::string("Paper boats ").size()) << c.offsetTag;
        EXPECT_EQ(sung->next, std::string("Paper boats and ").size()) << c.offsetTag;
        EXPECT_NEAR(sung->fraction, 0.4, 1e-6) << c.offsetTag;
    }
}

TEST_F(LyricsWindowTest, TheOffsetKeysMoveTheLinesAndSaveTheOffsetIntoTheFile) {
    std::string text = "[ti:Keys]\n[ar:Sample]\n[offset:100]\n";
    for (int n = 1; n <= 9; ++n) text += "[00:0" + std::to_string(n) + ".00]line " + std::to_string(n) + "\n";
    const auto path = testing::writeFile("keys.lrc", text);
    WindowSession::Options options;
    options.file = path.string();
    WindowSession session(options);
    ASSERT_TRUE(session.open());
    const auto startOfFirst = [&] { return session.window().lyricsArea().lyrics()->lyrics().tupleAtIndex(0)->time().seconds(); };
    EXPECT_NEAR(startOfFirst(), 1.1, 1e-9);
    for (const guint key : {GDK_KEY_plus, GDK_KEY_plus, GDK_KEY_minus, GDK_KEY_plus}) {
        EXPECT_TRUE(session.window().press(key));
    }
    EXPECT_NEAR(startOfFirst(), 1.3, 1e-9);
    EXPECT_NE(session.window().headerDetail().find("offset +0.30 s"), std::string::npos) << session.window().headerDetail();
    EXPECT_TRUE(session.window().press(GDK_KEY_s));
    EXPECT_EQ(session.window().message(), "Saved the offset +0.30 s into keys.lrc");
    std::ifstream saved(path);
    std::stringstream bytes;
    bytes << saved.rdbuf();
    EXPECT_NE(bytes.str().find("[offset:300]"), std::string::npos) << bytes.str();
    EXPECT_EQ(bytes.str().find("[offset:100]"), std::string::npos);
}

}  // namespace
}  // namespace quillo::desktop
