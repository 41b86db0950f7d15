// An array printed value by value reads exactly as the whole array printed at once.
#include "cli/JsonArrayPrinter.h"
#include "cli/JsonOutput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using nlohmann::ordered_json;

// Prints each array twice, once whole through JsonOutput::print and once value by value through
// JsonArrayPrinter, and requires the same bytes. The cases cover an empty array, empty containers
// inside an array, nesting and text that is not UTF-8.
TEST(JsonArrayPrinter, LaysOutTheArrayAsThePrinterDoes) {
    const ordered_json cases[] = {
        ordered_json::array(),
        {1},
        {ordered_json::object(), ordered_json::array(), nullptr},
        {{{"file", "a.lrc"}, {"lines", {{{"time", 1.5}, {"text", "one\ntwo"}}}}}, "x", {1, {2, {3}}}},
        {{{"text", "\xFF not UTF-8"}}},
    };
    for (const auto& array : cases) {
        // The default dump throws on bytes that are not UTF-8, so the trace replaces them.
        SCOPED_TRACE(array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        std::ostringstream whole;
        quillo::cli::JsonOutput::print(array, whole);
        std::ostringstream inTurn;
        quillo::cli::JsonArrayPrinter printer(inTurn);
        for (const auto& value : array) printer.add(value);
        // For the empty array no add comes before this call, so finish alone has to produce what
        // print gives.
        printer.finish();
        EXPECT_EQ(inTurn.str(), whole.str());
    }
}

}  // namespace
