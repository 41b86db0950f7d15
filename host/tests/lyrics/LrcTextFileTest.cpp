// Reading a lyrics file's bytes: which encoding is found, and the UTF-8 text it gives.
#include "lyrics/TextFile.h"

#include <gtest/gtest.h>

namespace {

using quillo::TextFile;

// One input and the result expected from it. The bytes are a std::string and not a char pointer,
// so an input may hold NUL bytes, as UTF-16 does.
struct DecodeCase {
    const char* name;
    std::string bytes;
    const char* encoding;
    bool byteOrderMark;
    std::string text;
};

// The literal is split after \xA7 because a hex escape takes in every hex digit that follows, and
// "A" is one. The pair A7 41 is a single Big5 character, 你, whose second byte is plain ASCII.
const std::string big5Lyrics = "[00:01.00]\xA7""A\xB0\xDD\xA7\xDA\xB7R\xA7""A\xA6\xB3\xA6h\xB2`\n[00:05.00]\xA7\xDA\xB7R\xA7""A\xA6\xB3\xB4X\xA4\xC0\n[00:09.00]\xA7\xDA\xAA\xBA\xB1\xA1\xA4]\xAFu \xA7\xDA\xAA\xBA\xB7R\xA4]\xAFu\n[00:13.00]\xA4\xEB\xABG\xA5N\xAA\xED\xA7\xDA\xAA\xBA\xA4\xDF\n";
const std::string shiftJisLyrics = "[00:01.00]\x82\xB3\x82\xAD\x82\xE7 \x82\xB3\x82\xAD\x82\xE7\n[00:05.00]\x82\xE2\x82\xE6\x82\xA2\x82\xCC\x8B\xF3\x82\xCD\n[00:09.00]\x8C\xA9\x82\xED\x82\xBD\x82\xB7\x8C\xC0\x82\xE8\n[00:13.00]\x82\xA9\x82\xB7\x82\xDD\x82\xA9\x89_\x82\xA9\n";

// Rows with NUL bytes give their length, since a literal alone would end at the first one. In the
// UTF-16LE row 60 4F is U+4F60, and 3D D8 00 DE is the surrogate pair D83D DE00, which is U+1F600.
// A byte order mark is reported in the flag and left out of the text.
const DecodeCase decodeCases[] = {
    {"ascii", "[00:01.00]a", "UTF-8", false, "[00:01.00]a"},
    {"empty", "", "UTF-8", false, ""},
    {"utf-8", "\xE4\xBD\xA0\xE5\xA5\xBD", "UTF-8", false, "你好"},
    {"utf-8 with mark", "\xEF\xBB\xBF\xE4\xBD\xA0", "UTF-8", true, "你"},
    {"nul bytes are text", std::string("a\0b", 3), "UTF-8", false, std::string("a\0b", 3)},
    {"utf-16le", std::string("\xFF\xFE\x60\x4F\x3D\xD8\x00\xDE", 8), "UTF-16LE", true, "你😀"},
    {"utf-16be", std::string("\xFE\xFF\x4F\x60\xD8\x3D\xDE\x00", 8), "UTF-16BE", true, "你😀"},
    {"big5", big5Lyrics, "Big5", false,
     "[00:01.00]你問我愛你有多深\n[00:05.00]我愛你有幾分\n[00:09.00]我的情也真 我的愛也真\n[00:13.00]月亮代表我的心\n"},
    {"shift_jis", shiftJisLyrics, "Shift_JIS", false,
     "[00:01.00]さくら さくら\n[00:05.00]やよいの空は\n[00:09.00]見わたす限り\n[00:13.00]かすみか雲か\n"},
    // Too short for the detector to be sure: the sites' own encoding.
    {"short gb18030", "[00:01.00]\xB0\xAE", "GB18030", false, "[00:01.00]爱"},
};

class TextFileDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(TextFileDecode, FindsTheEncoding) {
    const DecodeCase& c = GetParam();
    const auto file = TextFile::decode(c.bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->encoding, c.encoding);
    EXPECT_EQ(file->byteOrderMark, c.byteOrderMark);
    EXPECT_EQ(file->text, c.text);
}

// GoogleTest takes letters, digits and underscores in a test name, so "utf-8 with mark" becomes
// "utf_8_with_mark". Case names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Encodings, TextFileDecode, testing::ValuesIn(decodeCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(TextFile, UndecodableBytesGiveNone) {
    const std::string cases[] = {
        "\x80\x80\xFF",                               // no encoding reads it
        std::string("\xFF\xFE\x00\xD8", 4),            // UTF-16 with an unpaired surrogate
        std::string("\xFE\xFF\x00\x41\x00", 5),        // UTF-16 cut in the middle of a unit
    };
    // The message gives the size because the bytes are not printable; 3, 4 or 5 tells which case
    // failed.
    for (const std::string& bytes : cases) EXPECT_FALSE(TextFile::decode(bytes)) << bytes.size();
}

TEST(TextFile, UnreadablePathSaysWhy) {
    std::string error;
    EXPECT_FALSE(TextFile::read("/nonexistent/lyrics.lrc", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
