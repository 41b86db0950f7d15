/*
 * Checks, on plain strings and without a server, how a reply becomes a record, a list of records
 * or an error message, and how a track becomes the path and query of a request. Reading is all or
 * nothing: a wrong type or shape gives no value rather than a partly filled one. The table cases
 * print the body or duration at fault when they fail.
 */
#include "LrclibQueryPlan.h"
#include "LrclibRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(LrclibRecord, ReadsTheFieldsOfARecordAndRefusesOtherShapes) {
    struct Case {
        const char* body;
        bool read;
    };
    // The second body shows that id, trackName and artistName are enough. A field that may be
    // missing must still have the right type when present: the number in plainLyrics refuses the
    // record.
    const Case cases[] = {
        {R"({"id":7,"trackName":"T","artistName":"A","albumName":"B","duration":201.5,"instrumental":false,
             "plainLyrics":"p","syncedLyrics":null})", true},
        {R"({"id":7,"trackName":"T","artistName":"A"})", true},
        {R"({"id":"7","trackName":"T","artistName":"A"})", false},
        {R"({"id":7,"trackName":null,"artistName":"A"})", false},
        {R"({"id":7,"trackName":"T","artistName":"A","plainLyrics":3})", false},
        {R"([{"id":7,"trackName":"T","artistName":"A"}])", false},
        {R"({"id":7,"trackName":"T")", false},
        {"<html></html>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LrclibRecord::fromGet(c.body).has_value(), c.read) << c.body;
    const auto record = LrclibRecord::fromGet(cases[0].body);
    // Stops here on an empty optional, which the lines below would dereference.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 7);
    EXPECT_EQ(record->albumName, "B");
    EXPECT_DOUBLE_EQ(record->duration, 201.5);
    EXPECT_EQ(record->plainLyrics, "p");
    EXPECT_EQ(record->syncedLyrics, std::nullopt);
}

TEST(LrclibRecord, ASearchIsAListOfRecordsOnly) {
    // An empty list is a result of size 0, distinct from the empty optional of a refused body.
    EXPECT_EQ(LrclibRecord::fromSearch("[]")->size(), 0u);
    EXPECT_EQ(LrclibRecord::fromSearch(R"([{"id":1,"trackName":"T","artistName":"A"}])")->size(), 1u);
    // One element that is no record refuses the whole list, even after a good one.
    EXPECT_FALSE(LrclibRecord::fromSearch(R"([{"id":1,"trackName":"T","artistName":"A"}, 3])"));
    EXPECT_FALSE(LrclibRecord::fromSearch(R"({"id":1,"trackName":"T","artistName":"A"})"));
}

TEST(LrclibRecord, TheMessageOfEitherErrorForm) {
    EXPECT_EQ(LrclibRecord::errorMessage(R"({"statusCode":400,"name":"ValidationError","message":"bad duration"})"),
              "bad duration");
    EXPECT_EQ(LrclibRecord::errorMessage(R"({"code":400,"name":"ValidationError","message":"bad"})"), "bad");
    EXPECT_EQ(LrclibRecord::errorMessage("Bad Gateway"), std::nullopt);
}

TEST(LrclibQueryPlan, EscapesEveryByteOutsideTheUnreservedSet) {
    EXPECT_EQ(LrclibQueryPlan::escaped("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(LrclibQueryPlan::escaped("a b&c=d+e/f?g#h%"), "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h%25");
    // The character is three bytes in UTF-8, and each is escaped by itself in upper-case hex.
    EXPECT_EQ(LrclibQueryPlan::escaped("晚"), "%E6%99%9A");
}

TEST(LrclibQueryPlan, SendsADurationOnlyWithinWhatTheServerTakes) {
    struct Case {
        double duration;
        const char* field;  // "" for none
    };
    // The range 1 to 3600 applies before rounding: 0.6 would round to 1 and 3600.2 to 3600, yet
    // neither is sent. Within it the nearest whole second goes out, so 215.4 gives 215 and 215.5
    // gives 216.
    const Case cases[] = {{0, ""}, {0.6, ""}, {1, "&duration=1"}, {215.4, "&duration=215"}, {215.5, "&duration=216"},
                          {3600, "&duration=3600"}, {3600.2, ""}, {-3, ""}};
    for (const Case& c : cases) {
        const LrclibQueryPlan plan({"T", "A"}, std::nullopt, c.duration);
        EXPECT_EQ(plan.queries().front().pathAndQuery, std::string("/api/get?track_name=T&artist_name=A") + c.field)
            << c.duration;
    }
}

}  // namespace
