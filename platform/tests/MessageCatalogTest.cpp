// A catalog as msgfmt compiles it, in either byte order: its translations, and none for what it
// leaves untranslated, for plural forms and contexts; a file that is no catalog is refused.
#include "platform/bundle/MessageCatalog.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using platform::MessageCatalog;

// One entry for each kind the lookups below tell apart: the header, two plain translations, one
// left untranslated, one in a context and one with a plural form.
constexpr const char* kSource =
    "msgid \"\"\n"
    "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "msgid \"no lyrics found\"\nmsgstr \"未找到歌词\"\n"
    "msgid \"offset saved in {}\"\nmsgstr \"偏移已保存到 {}\"\n"
    "msgid \"not translated\"\nmsgstr \"\"\n"
    "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"打开\"\n"
    "msgid \"one line\"\nmsgid_plural \"{} lines\"\nmsgstr[0] \"{} 行\"\n";

class CompiledCatalog : public testing::TestWithParam<const char*> {
protected:
    // Writes the source, compiles it in the byte order asked for and returns the path of the
    // result. The stream is a temporary, so the file is flushed and closed before msgfmt reads it.
    std::filesystem::path compiled(const char* endianness) {
        std::ofstream(folder_ / "zh_CN.po") << kSource;
        const std::string command = "msgfmt --endianness=" + std::string(endianness) + " -o '" +
                                    (folder_ / "quillo.mo").string() + "' '" + (folder_ / "zh_CN.po").string() + "'";
        // An ASSERT cannot be used in a function that returns a value. If msgfmt fails or is not
        // installed, the failure is recorded here and the path is returned all the same.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder_ / "quillo.mo";
    }
    platform::testing::TemporaryFolder folder_{"catalog-test"};
};

TEST_P(CompiledCatalog, GivesEachTranslationAndNoneForTheRest) {
    std::string error;
    const auto catalog = MessageCatalog::read(compiled(GetParam()), error);
    ASSERT_TRUE(catalog) << error;
    const struct {
        const char* source;
        const char* translation;  // null: none
    } cases[] = {
        {"no lyrics found",    "未找到歌词"},
        {"offset saved in {}", "偏移已保存到 {}"},
        {"not translated",     nullptr},
        {"Open",               nullptr},  // only in a context
        {"one line",           nullptr},  // a plural form
        {"",                   nullptr},  // the header
        {"absent",             nullptr},
    };
    for (const auto& c : cases) {
        const std::string* found = catalog->find(c.source);
        if (c.translation == nullptr) {
            // The message is put together only when the check fails, which is when found is not
            // null, so *found can be read there.
            EXPECT_EQ(found, nullptr) << c.source << ": " << *found;
        } else {
            ASSERT_NE(found, nullptr) << c.source;
            EXPECT_EQ(*found, c.translation);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, CompiledCatalog, testing::Values("little", "big"));

TEST(MessageCatalog, RefusesWhatIsNoCatalog) {
    platform::testing::TemporaryFolder folder{"catalog-test"};
    std::string compiledHead;
    {
        std::ofstream(folder / "one.po") << kSource;
        const std::string command = "msgfmt -o '" + (folder / "one.mo").string() + "' '" + (folder / "one.po").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The header of a compiled catalog is seven 32-bit words, 28 bytes. The first 40 bytes
        // thus keep it whole, with a valid magic number, but cut off the tables whose offsets it
        // gives.
        compiledHead = platform::testing::TemporaryFolder::contents(folder / "one.mo").substr(0, 40);
    }
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"",                                   "not a gettext catalog"},
        {"msgid \"a\"\nmsgstr \"b\"\n",        "not a gettext catalog"},
        {compiledHead,                         "a broken gettext catalog"},  // tables beyond its end
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file. Binary mode keeps the bytes as they are, and the
        // temporary stream closes the file before it is read.
        std::ofstream(folder / "quillo.mo", std::ios::binary | std::ios::trunc) << c.bytes;
        std::string error;
        EXPECT_FALSE(MessageCatalog::read(folder / "quillo.mo", error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(MessageCatalog::read(folder / "missing.mo", error));
    // A file that cannot be opened is reported by its name, unlike the fixed messages for bad
    // contents.
    EXPECT_NE(error.find("missing.mo"), std::string::npos) << error;
}

}  // namespace
