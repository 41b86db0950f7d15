/*
 * Checks that character entities, named, decimal or hexadecimal, become UTF-8 text in a single
 * pass, while whatever is not a complete, valid entity comes through unchanged.
 */
#include "cli/plugins/PageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// D800 is half of a surrogate pair and 110000 lies past the last code point, 10FFFF, so neither is
// a character. In "&&amp;" the first "&" must not swallow the entity that starts right after it.
TEST(PageText, DecodesCharacterEntitiesAndLeavesEverythingElse) {
    const struct {
        const char* page;
        const char* shown;
    } cases[] = {
        {"Rock &amp; Roll",            "Rock & Roll"},
        {"&lt;3 &quot;x&quot; &apos;", "<3 \"x\" '"},
        {"caf&eacute; &nbsp;|",        "café \xC2\xA0|"},
        {"&#39;85 &#x4E2D;&#X6587;",   "'85 中文"},
        {"&#128512;",                  "\xF0\x9F\x98\x80"},
        {"AT&T & co",                  "AT&T & co"},        // no entity: kept
        {"&unknown; &;",               "&unknown; &;"},
        {"&#xD800; &#0; &#x110000;",   "&#xD800; &#0; &#x110000;"},  // no character
        {"&#12a; &#x;",                "&#12a; &#x;"},
        {"&amp;amp;",                  "&amp;"},            // decoded once
        {"trailing &",                 "trailing &"},
        {"&&amp;",                     "&&"},
        {"晚风",                        "晚风"},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::cli::PageText::decoded(std::string(c.page)), c.shown) << c.page;
}

}  // namespace
