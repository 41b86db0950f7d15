// The --format templates of `follow --line`.
#include "cli/follow/LineFormat.h"

#include <gtest/gtest.h>

namespace quillo::cli {
namespace {

// Templates go through LineFormat::parse, and those it takes are rendered against one paused
// sample state. The sample's lyric itself holds {text}, so a render that expanded its own result
// again would change the row. Refused templates must leave a reason in the error string.
LineState sample() {
    LineState state;
    state.title = "Salt & Sugar";
    state.artist = "Mira Vale";
    state.source = "lrclib";
    state.playback = LineState::Playback::paused;
    state.line = LyricsView::Line{3, 12.5, "the line {text}", {"the line {text}"}, {}};
    return state;
}

TEST(LineFormat, PutsEachFieldInAndKeepsTheRestAsWritten) {
    // Doubled braces stand for one literal brace: "{{title}} }}{{" gives "{title} }{", with no
    // field put in.
    const struct {
        const char* pattern;
        const char* row;
    } cases[] = {
        {"{text}",                                "the line {text}"},
        {"{artist} - {title}: {text}",            "Mira Vale - Salt & Sugar: the line {text}"},
        {"[{status}] {source}",                   "[paused] lrclib"},
        {"{title}{title}",                        "Salt & SugarSalt & Sugar"},
        {"{{title}} }}{{",                        "{title} }{"},
        {"",                                      ""},
        {"no fields",                             "no fields"},
        {"\u266A {text} \u266A",                  "\u266A the line {text} \u266A"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto format = LineFormat::parse(c.pattern, error);
        // The next line dereferences the format, so a refused pattern ends the test here.
        ASSERT_TRUE(format) << c.pattern << ": " << error;
        EXPECT_EQ(format->render(sample()), c.row) << c.pattern;
    }
}

// Field names match exactly, so a capital or a space makes one unknown. In "{{title}" the opening
// pair is already a literal brace, which leaves the last } as the lone one.
TEST(LineFormat, AnUnknownFieldOrALoneBraceIsRefusedWithTheReason) {
    const struct {
        const char* pattern;
        const char* error;
    } cases[] = {
        {"{album}",        "unknown field {album} (the fields: {title} {artist} {text} {source} {status})"},
        {"{Title}",        "unknown field {Title}"},
        {"{ title }",      "unknown field { title }"},
        {"{}",             "unknown field {}"},
        {"{{title}",       "a } without its {"},
        {"{title",         "a { without its }"},
        {"text }",         "a } without its {"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LineFormat::parse(c.pattern, error)) << c.pattern;
        // Only the start of the message is compared, so just the first case spells out the list of
        // fields.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.pattern << ": " << error;
    }
}

}  // namespace
}  // namespace quillo::cli
