// The JSON printer written piece by piece lays a value out exactly as the whole value dumped.
#include "cli/JsonOutput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

using nlohmann::ordered_json;
using quillo::cli::JsonOutput;

namespace {

// Writes the value through the streaming calls, containers opened and filled member by member.
void stream(const ordered_json& value, JsonOutput& out) {
    // Walks the value depth first. Strings and floating-point numbers have calls of their own;
    // integers, booleans and null fall through to value(), so 42u takes another path than -1.0.
    if (value.is_object()) {
        out.beginObject();
        for (const auto& [name, member] : value.items()) {
            // The name has to be written before the member, which may itself open a container.
            out.key(name);
            stream(member, out);
        }
        out.end();
    } else if (value.is_array()) {
        out.beginArray();
        for (const auto& element : value) stream(element, out);
        out.end();
    } else if (value.is_string()) {
        out.text(value.get_ref<const std::string&>());
    } else if (value.is_number_float()) {
        out.number(value.get<double>());
    } else {
        out.value(value);
    }
}

std::string streamed(const ordered_json& value) {
    std::ostringstream out;
    {
        // The writer is destroyed at the end of this inner scope, before the text is taken from
        // the stream, so whatever it still held or adds at its end is part of the result.
        JsonOutput writer(out);
        stream(value, writer);
    }
    return out.str();
}

TEST(JsonOutput, StreamedValueIsLaidOutAsTheWholeValue) {
    // In these braces nlohmann makes an object of a list whose elements are all pairs beginning
    // with a string, and an array of any other list. Among the values are empty containers at
    // several depths, a sum that needs all its digits (0.30000000000000004), control characters
    // and bytes that are not UTF-8.
    const ordered_json cases[] = {
        ordered_json::object(),
        ordered_json::array(),
        "plain",
        -1.0,
        0.1 + 0.2,
        ordered_json(42u),
        true,
        nullptr,
        {{"empty", ordered_json::object()}, {"none", ordered_json::array()}, {"n", -7}},
        {{"lines", {{{"time", 5.2}, {"clock", "00:05.20"}, {"text", "a\u0001b\t\"q\"\\"}}, ordered_json::object()}},
         {"after", {1, 2.5, "three", {{"deep", {ordered_json::array()}}}}}},
        ordered_json::array({ordered_json::array({ordered_json::array()}), "情已经天空", "x"}),
        {{"bad", std::string("a\xff" "b\xc3")}, {"z\n", "\x7f"}},
        {ordered_json::object(), ordered_json::array(), nullptr},
        {{{"file", "a.lrc"}, {"lines", {{{"time", 1.5}, {"text", "one\ntwo"}}}}}, "x", {1, {2, {3}}}},
        {{{"text", "\xFF not UTF-8"}}},
    };
    for (const ordered_json& value : cases) {
        // The reference is the library's own dump: indent of two spaces, non-ASCII text left raw,
        // and invalid UTF-8 replaced where the default handler would throw. dump() ends without a
        // line break, so one is added.
        const std::string whole = value.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
        EXPECT_EQ(streamed(value), whole) << whole;
        std::ostringstream printed;
        JsonOutput::print(value, printed);
        EXPECT_EQ(printed.str(), whole);
    }
}

// The final line break belongs to a value; a writer that is only made and destroyed must not add
// one.
TEST(JsonOutput, NothingWrittenIsNoLine) {
    std::ostringstream out;
    { JsonOutput writer(out); }
    EXPECT_EQ(out.str(), "");
}

TEST(JsonOutput, LongArrayReachesTheStreamBeforeItIsClosed) {
    std::ostringstream out;
    JsonOutput writer(out);
    writer.beginArray();
    const std::string line(100, 'x');
    for (int index = 0; index < 10000; ++index) writer.text(line);
    // The strings alone come to 10000 × 100 = 1,000,000 bytes. More than half must be in the
    // stream while the array is still open, so a writer that keeps everything until end() fails
    // here.
    EXPECT_GT(out.str().size(), 500000u);
    writer.end();
}

TEST(JsonOutput, ControlsThatJsonLeavesRawAreEscaped) {
    // The neighbours lie one past the escaped characters: U+00A0 follows U+009F, U+202F follows
    // U+202E and U+2070 follows U+2069. In the long row U+202E takes bytes 65535 to 65537, across
    // the 65536 mark, and U+0085 begins at 65535 + 3 + 65534 = 131072, twice that.
    const struct {
        std::string text;
        std::string written;  // between the quotes
    } cases[] = {
        {"a\u009B31mb\u009Dc\u0085d\u0080\u009F", "a\\u009b31mb\\u009dc\\u0085d\\u0080\\u009f"},
        {"\u202Eevil\u202A\u2066x\u2069\u200E\u200F\u061C", "\\u202eevil\\u202a\\u2066x\\u2069\\u200e\\u200f\\u061c"},
        {"\x1B]52;c;eA==\x07\r\n", "\\u001b]52;c;eA==\\u0007\\r\\n"},
        {"\u00A0\u202F\u2019\u2070\u00C2\u0600晚风", "\u00A0\u202F\u2019\u2070\u00C2\u0600晚风"},  // neighbours stay
        {std::string(65535, 'x') + "\u202E" + std::string(65534, 'y') + "\u0085", std::string(65535, 'x') + "\\u202e" +
         std::string(65534, 'y') + "\\u0085"},  // across the blocks written
    };
    for (const auto& c : cases) {
        std::ostringstream whole;
        JsonOutput::print(c.text, whole);
        EXPECT_EQ(whole.str(), "\"" + c.written + "\"\n") << c.text.substr(0, 40);
        // The same text goes through the streaming calls as an array element, since print() and
        // text() must escape alike.
        EXPECT_EQ(streamed(ordered_json::array({c.text})), "[\n  \"" + c.written + "\"\n]\n") << c.text.substr(0, 40);
    }
}

}  // namespace
