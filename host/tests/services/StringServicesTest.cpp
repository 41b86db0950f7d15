/*
 * Pins down the text helpers: reading and escaping the Chinese encoding, trimming, flattening
 * HTML, simplifying, folding and searching. Most tests are tables of input and expected output run
 * through one function, with the input printed on failure. Malformed UTF-8 is treated differently
 * from one helper to another: trimming keeps the bytes, while escaping, simplifying and folding
 * turn them into U+FFFD. Inputs with a NUL inside use the s suffix, since a plain literal would
 * end at the first NUL when made into a string.
 */
#include "trv/HostStringServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

// Decoding is all or nothing: one bad byte gives nullopt rather than a partly decoded text, and so
// does empty input. The encoding's last four-byte sequence for Unicode is E3 32 9A 35, which is
// U+10FFFF, so the case ending in 36 is one step too far.
TEST(StringServices, ReadsChineseEncodingStrictly) {
    const struct {
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"abc", "abc"},
        {"\xd6\xd0\xce\xc4", "中文"},                  // two-byte (GBK) sequences
        {"\xb8\xe8\xb4\xca \xa2\xe3", "歌词 €"},
        {"\x90\x30\x81\x30", "\U00010000"},             // four-byte sequence beyond the BMP
        {"a\0b"s, "a\0b"s},                             // NUL is text
        {"", std::nullopt},
        {"\xff", std::nullopt},
        {"\x80", std::nullopt},
        {"ab\xd6", std::nullopt},                       // lead byte cut off at the end
        {"\xd6\x20rest", std::nullopt},                 // lead byte without a trail byte
        {"\x81\x30\x81", std::nullopt},                 // four-byte sequence cut short
        {"\xe3\x32\x9a\x36", std::nullopt},             // four-byte sequence beyond U+10FFFF
        {"\xd6\xd0\xce\xc4\xff\xd6\xd0", std::nullopt}, // one bad byte fails the whole text
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::stringWithChineseEncoding(c.bytes), c.text) << c.bytes;
}

// The escapes are made from the bytes of the Chinese encoding, not from UTF-8: 中 is D6 D0 and
// becomes %D6%D0. Bytes that happen to be unreserved ASCII stay plain even inside a character.
// U+10000 is 90 30 81 30, and 0x30 is the digit 0, so it becomes %900%810; U+FFFD is 84 31 A4 37
// and becomes %841%A47.
TEST(StringServices, EscapesEveryByteOutsideTheUnreservedSet) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"&=+#% 中", "%26%3D%2B%23%25%20%D6%D0"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"歌词/?:@!$'()*,;", "%B8%E8%B4%CA%2F%3F%3A%40%21%24%27%28%29%2A%2C%3B"},
        {"é€\U00010000", "%A8%A6%A2%E3%900%810"},
        {"\r\n\t\"<>\\^`{|}", "%0D%0A%09%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"a\0b"s, "a%00b"},
        {"\xff", "%841%A47"},  // ill-formed UTF-8 is sent as U+FFFD
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::stringByAddingPercentEscapesUsingChineseEncoding(c.text), c.escaped) << c.text;
}

TEST(StringServices, EscapedTextReadsBackAsTheText) {
    const std::string text = "周杰伦 & 蔡依林 = 100% #1 +";
    const std::string escaped = quillo::stringByAddingPercentEscapesUsingChineseEncoding(text);
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i) {
        // A percent sign in the text is itself escaped as %25, so each one met here starts an
        // escape with two hex digits after it.
        if (escaped[i] != '%') {
            bytes += escaped[i];
            continue;
        }
        bytes += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
        // Together with the loop's own step this moves past three characters, the percent sign and
        // its two digits.
        i += 2;
    }
    EXPECT_EQ(quillo::stringWithChineseEncoding(bytes), text);
}

// White space is recognised by whole characters, not by bytes. The ideographic space is E3 80 80,
// so a trailing E3 80 is kept as it is, and other malformed bytes are neither removed nor
// replaced.
TEST(StringServices, TrimsWhiteSpaceAndLineBreaksAtBothEnds) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\r\v\f a \r\n", "a"},
        {"\u3000歌词\u3000", "歌词"},            // ideographic space
        {"\u00a0x\u2028\u2029\u0085", "x"},      // no-break space, line and paragraph separators, NEL
        {"\u200bx", "\u200bx"},                  // zero-width space is not white space
        {"   ", ""},
        {"", ""},
        {"\xff \xfe", "\xff \xfe"},
        {" \xe3\x80", "\xe3\x80"},               // a cut-off ideographic space is not one
        {"\xe3 ", "\xe3"},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::trim(c.text), c.trimmed) << c.text;
}

// Tags vanish without leaving a space, so text on both sides of a tag is joined: "<p>one<p>two"
// gives "onetwo". Entities are decoded once the markup is told apart, so &lt;b&gt; ends up as
// literal "<b>" in the result, and &nbsp; becomes U+00A0 rather than a plain space. A tag that is
// never closed by ">" yields no text.
TEST(StringServices, FlattensMarkupAndDecodesEntities) {
    const struct {
        std::string html;
        std::string text;
    } cases[] = {
        {"<td><a href='/lrc/1.lrc'>歌名</a></td>", "歌名"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;x&quot; &#x4E2D;&#25991;&nbsp;!", "<b> \"x\" 中文\u00a0!"},
        {"<b>bold<i>both</b>italic", "boldbothitalic"},
        {"</b>stray end", "stray end"},
        {"<!-- note -->text", "text"},
        {"<p>one<p>two", "onetwo"},
        {"<a href=\"x", ""},
        {"no markup", "no markup"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::flattenHTML(c.html), c.text) << c.html;
}

TEST(StringServices, FlattenSurvivesAnyInputQuietly) {
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> inputs = {"\0\0<b>\0</b>"s, std::string(100000, '<'), "&#xFFFFFFFF;&#0;&#xD800;"};
    std::string deep;
    // Nothing is closed, so this nests 40000 elements, which would strain a flattener that
    // recurses once per level.
    for (int i = 0; i < 20000; ++i) deep += "<div><b>";
    inputs.push_back(deep + "x");
    inputs.push_back(std::string(4 << 20, 'a') + "<i>" + std::string(4 << 20, 'b'));
    for (int i = 0; i < 200; ++i) {
        std::string garbage(random() % 300, '\0');
        // The literal holds 15 characters, so index 15 is its terminating NUL; NUL therefore comes
        // up for two of the sixteen values.
        for (char& c : garbage) c = "<>&;#x/ab\0\xff\xe4\"'="[random() % 16];
        inputs.push_back(garbage);
    }
    testing::internal::CaptureStderr();
    // The results are dropped on purpose: what counts here is that the calls return and write
    // nothing to stderr.
    for (const std::string& input : inputs) quillo::flattenHTML(input);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Index 4 is the large input, after the three listed at the start and the nested one, so
    // inserting an input before it shifts this index. Its two runs of 4 MiB must both survive,
    // 8388608 bytes in all.
    EXPECT_EQ(quillo::flattenHTML(inputs[4]).size(), size_t{8 << 20});
}

// Text that is already simplified or has no Chinese comes back unchanged, so callers need not test
// for the script first. A malformed byte becomes U+FFFD while the rest is still converted.
TEST(StringServices, MakesTraditionalChineseSimplified) {
    const struct {
        std::string text;
        std::string simplified;
    } cases[] = {
        {"請務必於下載後的24小時以內刪除本歌詞", "请务必于下载后的24小时以内删除本歌词"},
        {"張學友 - 吻別", "张学友 - 吻别"},
        {"请务必于下载后", "请务必于下载后"},
        {"MUST DELETE this lyrics", "MUST DELETE this lyrics"},
        {"", ""},
        {"\xff漢", "\uFFFD汉"},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::convertToSimplifiedChinese(c.text), c.simplified) << c.text;
}

TEST(StringServices, SimplifiesOnSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // The vector gets its full size before the threads start, so the references they hold stay
    // valid. Each thread writes only its own element, and the results are read after all have been
    // joined, so no lock is needed.
    std::vector<std::string> results(4);
    for (auto& result : results) {
        threads.emplace_back([&result] {
            for (int i = 0; i < 200; ++i) result = quillo::convertToSimplifiedChinese("張學友 吻別");
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, "张学友 吻别");
}

// Folding can change the length: ß becomes "ss" and the single character ﬁ becomes two letters.
// Runs of white space shrink to one space and vanish at the ends, so text made of white space
// alone gives an empty string.
TEST(StringServices, UniformFoldsWidthCaseScriptAndSpacing) {
    const struct {
        std::string text;
        std::string uniform;
    } cases[] = {
        {"  Hello   World  ", "hello world"},
        {"ＡＢＣ　１２３", "abc 123"},       // full-width letters, digits and space
        {"Straße", "strasse"},
        {"Ｊａｙ　Ｃｈｏｕ\t周杰倫", "jay chou 周杰伦"},
        {"ﬁ café", "fi café"},                 // ligature; e + combining acute composes
        {"吻別\r\n", "吻别"},
        {"", ""},
        {" \u3000 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::uniform(c.text), c.uniform) << c.text;
    EXPECT_EQ(quillo::uniform("a\xff"), "a\uFFFD");
}

// Kana and Hangul do not count as ideographs, while 〇 and characters beyond the BMP such as
// U+20000 do.
TEST(StringServices, FindsCJKIdeographs) {
    const struct {
        std::string text;
        bool ideographs;
    } cases[] = {
        {"abc", false}, {"a中b", true},   {"かなカナ", false}, {"한글", false},
        {"\U00020000", true},             {"〇", true},        {"\xff\xfe", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::containsCJKIdeographs(c.text), c.ideographs) << c.text;
}

// Case matters and a NUL is compared like any other character. An empty part is not found, unlike
// with std::string::find, which reports a match at 0.
TEST(StringServices, ContainsIsAnExactSearch) {
    const struct {
        std::string text;
        std::string part;
        bool found;
    } cases[] = {
        {"吻别 (live)", "吻别", true}, {"abc", "B", false},     {"abc", "abc", true},
        {"abc", "abcd", false},        {"a\0bc"s, "\0b"s, true}, {"abc", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(quillo::contains(c.text, c.part), c.found) << c.text << " / " << c.part;
}

TEST(StringServices, BasicTexts) {
    EXPECT_EQ(quillo::spaceString(), " ");
    EXPECT_EQ(quillo::emptyString(), "");
    EXPECT_TRUE(quillo::startsWith("de-AT", "de"));
    EXPECT_FALSE(quillo::startsWith("d", "de"));
    EXPECT_FALSE(quillo::startsWith("DE", "de"));
    // An empty prefix matches, whereas contains says no to an empty part.
    EXPECT_TRUE(quillo::startsWith("x", ""));
}

}  // namespace
