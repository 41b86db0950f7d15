/*
 * Tests the /api routes over real HTTP against one site started for the whole suite. Requests go
 * through get() and post(), and ids() reduces an answer to the record ids in it. The site keeps
 * its state from test to test: a published record stays, and a fault that strikes once is used up.
 * The publish test solves its challenge itself by brute force, with a hash comparison written
 * separately from the server's.
 */
#include "sample-site/SampleSite.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sample_site {
namespace {

using nlohmann::json;

// One hash in 16 meets it: quick to solve.
constexpr const char* kEasyTarget = "0fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff";

// One site serves all tests of the suite, so a test that adds records should use names the others
// do not look for.
class LrclibApiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The easy target must be in the options before the site is built, because the challenges
        // take it at construction.
        SampleSiteOptions options;
        options.lrclibChallengeTarget = kEasyTarget;
        site_ = new SampleSite(options);
        // Started without a port argument; the helpers ask the site for the port it got.
        ASSERT_TRUE(site_->start());
    }
    static void TearDownTestSuite() { delete site_; }

    // Each call makes its own client and so its own connection. The result tests false when no
    // complete answer came.
    static httplib::Result get(const std::string& target) {
        httplib::Client client("127.0.0.1", site_->port());
        client.set_read_timeout(20);
        return client.Get(target);
    }
    static httplib::Result post(const std::string& target, const std::string& body, const std::string& token = "") {
        httplib::Client client("127.0.0.1", site_->port());
        httplib::Headers headers;
        // An empty token sends no header at all, as the request for a challenge needs.
        if (!token.empty()) headers.emplace("X-Publish-Token", token);
        return client.Post(target, headers, body, "application/json");
    }
    // The ids of an answer: one record's, or each of a list's.
    static std::vector<int64_t> ids(const std::string& body) {
        const json value = json::parse(body);
        // A single record gives a list of one, so both kinds of answer compare with the same
        // vector; an empty list gives an empty vector.
        if (value.is_object()) return {value.at("id").get<int64_t>()};
        std::vector<int64_t> list;
        for (const json& record : value) list.push_back(record.at("id").get<int64_t>());
        return list;
    }

    static SampleSite* site_;
};

SampleSite* LrclibApiTest::site_ = nullptr;

// The accepted durations 213 and 217 place the first record at 215 s: both are exactly 2 away and
// still match, while 212.9 and 217.1 are 2.1 away and miss. Additions such as "(Live)" and "feat.
// Tom" are not stripped, so they miss too. A missing artist and durations of 0, 3601 or "ten" are
// refused with 400 rather than answered as a miss. Harbour Lights fits several records, and the
// lowest id, 11, wins.
TEST_F(LrclibApiTest, GetMatchesNamesAfterNormalisationAndDurationsWithinTwoSeconds) {
    struct Case {
        const char* query;
        int status;
        int64_t id;  // for 200
    };
    const Case cases[] = {
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone", 200, 1},
        {"track_name=northbound%20train&artist_name=ADA%20STONE&album_name=night%20lines", 200, 1},
        {"track_name=%20Northbound%20%20Train!&artist_name=Ada-Stone", 200, 1},
        {"track_name=CAFE%20DEJA%20VU&artist_name=lea%20martin", 200, 6},
        {"track_name=%E6%99%9A%E9%A3%8E&artist_name=%E6%9E%97%E8%BF%9C%E8%88%9F", 200, 5},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=213", 200, 1},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=217", 200, 1},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=212.9", 404, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=217.1", 404, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&album_name=Other", 404, 0},
        {"track_name=Northbound%20Train%20(Live)&artist_name=Ada%20Stone", 404, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone%20feat.%20Tom", 404, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=0", 400, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=3601", 400, 0},
        {"track_name=Northbound%20Train&artist_name=Ada%20Stone&duration=ten", 400, 0},
        {"track_name=Northbound%20Train", 400, 0},
        {"track_name=Harbour%20Lights&artist_name=Nell%20Quay&duration=200", 200, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto answer = get(std::string("/api/get?") + c.query);
        // Stops the test when no answer came, since the lines below dereference it.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // Checked for errors as well as for records.
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
        if (c.status == 200) { EXPECT_EQ(ids(answer->body), std::vector<int64_t>{c.id}); }
        if (c.status == 400) { EXPECT_EQ(json::parse(answer->body).at("name"), "ValidationError"); }
    }
}

TEST_F(LrclibApiTest, AMissIsTheServersNotFoundBody) {
    for (const char* target : {"/api/get?track_name=Nothing&artist_name=Nobody", "/api/get/999"}) {
        const auto answer = get(target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        // Compared as parsed JSON, so key order and spacing do not matter, but an extra or missing
        // field does.
        EXPECT_EQ(json::parse(answer->body),
                  json({{"statusCode", 404}, {"name", "TrackNotFound"}, {"message", "Failed to find specified track"}}));
    }
}

// Record 2 is instrumental and has no lyrics; record 4 has none either without being instrumental,
// so missing lyrics alone do not mean an instrumental.
TEST_F(LrclibApiTest, RecordsHoldSyncedPlainBothOrNeither) {
    struct Case {
        int64_t id;
        bool instrumental, plain, synced;
    };
    const Case cases[] = {{1, false, true, true}, {2, true, false, false}, {3, false, true, false}, {4, false, false, false}};
    for (const Case& c : cases) {
        const auto answer = get("/api/get/" + std::to_string(c.id));
        ASSERT_TRUE(answer);
        const json record = json::parse(answer->body);
        EXPECT_EQ(record.at("instrumental").get<bool>(), c.instrumental) << c.id;
        // The key has to be there even without lyrics, because at() throws when it is missing.
        EXPECT_EQ(record.at("plainLyrics").is_string(), c.plain) << c.id;
        EXPECT_EQ(record.at("syncedLyrics").is_string(), c.synced) << c.id;
        // The parser takes 215 as an integer and 215.0 as a float, so this requires the duration
        // to be written with a fraction.
        EXPECT_TRUE(record.at("duration").is_number_float()) << c.id;
    }
}

// Word order does not matter, and q may mix words of the artist and the title. One given field
// without a match empties the result, as the album "nothing" shows. An empty or missing query is
// answered with 200 and an empty list, not with an error.
TEST_F(LrclibApiTest, SearchFindsByWordsAtMostTwenty) {
    struct Case {
        const char* query;
        std::vector<int64_t> ids;
    };
    const Case cases[] = {
        {"track_name=harbour%20lights&artist_name=nell%20quay", {11, 12, 13, 14, 15, 16, 17}},
        {"track_name=lights%20harbour", {11, 12, 13, 14, 15, 16, 17}},
        {"track_name=harbour%20lights&album_name=nothing", {}},
        {"q=ada%20stone%20northbound", {1}},
        {"q=river%20road%20live", {}},
        {"track_name=", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto answer = get(std::string("/api/search?") + c.query);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        // The order is compared too: ids have to come in rising order.
        EXPECT_EQ(ids(answer->body), c.ids) << c.query;
    }
    const auto many = get("/api/search?q=many%20voices");
    ASSERT_TRUE(many);
    // Exactly 20, so this needs at least that many records matching "many voices".
    EXPECT_EQ(ids(many->body).size(), 20u);
}

// Certain track names make the server misbehave on purpose, so a client's handling of each fault
// can be tried.
TEST_F(LrclibApiTest, FaultNamesAnswerWithTheirFault) {
    const auto overloaded = get("/api/get?track_name=fault-overloaded&artist_name=A");
    ASSERT_TRUE(overloaded);
    EXPECT_EQ(overloaded->status, 503);
    EXPECT_EQ(overloaded->get_header_value("Retry-After"), "1");
    EXPECT_EQ(json::parse(overloaded->body).at("name"), "ServerOverloaded");
    // The first turn gets the fault and the second a normal answer. This relies on no earlier
    // request of the suite having used this name.
    for (int turn = 0; turn < 2; ++turn) {
        const auto once = get("/api/search?track_name=fault-overloaded-once&artist_name=B");
        ASSERT_TRUE(once);
        EXPECT_EQ(once->status, turn == 0 ? 503 : 200);
    }
    // The connection breaks off before the body is complete, so there is no response to look at,
    // only an error.
    EXPECT_FALSE(get("/api/get?track_name=fault-cut&artist_name=A"));
    const auto huge = get("/api/search?track_name=fault-huge");
    ASSERT_TRUE(huge);
    // More than 2 MiB.
    EXPECT_GT(huge->body.size(), 2u * 1024 * 1024);
    const auto wrong = get("/api/get?track_name=fault-wrong-json&artist_name=A");
    ASSERT_TRUE(wrong);
    // The answer is valid JSON, or parse() would throw, but it lacks a field each proper record
    // has.
    EXPECT_FALSE(json::parse(wrong->body).contains("trackName"));
}

// The first nonce whose SHA-256 after the prefix is at most the target (or, with `meeting` false,
// above it), found the slow way.
std::string firstNonce(const std::string& prefix, const std::string& target, bool meeting = true) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> bound{};
    // Two hex digits make one byte: "0f" becomes 15.
    for (size_t i = 0; i < bound.size(); ++i) bound[i] = std::stoi(target.substr(2 * i, 2), nullptr, 16);
    // Has no upper limit. With the easy target a meeting nonce takes 16 tries on average, and one
    // that misses is mostly found at once.
    for (long nonce = 0;; ++nonce) {
        const std::string text = prefix + std::to_string(nonce);
        std::array<unsigned char, SHA256_DIGEST_LENGTH> hash{};
        SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hash.data());
        // std::array compares element by element from the front, which is the byte order the
        // target is defined in.
        if ((hash <= bound) == meeting) return std::to_string(nonce);
    }
}

// The wrong nonce goes first and on the same prefix, so the success after it also shows that a
// refused token does not use up the challenge. The third post repeats the accepted token and has
// to fail.
TEST_F(LrclibApiTest, PublishTakesATokenThatMeetsItsChallengeOnce) {
    const auto challenge = post("/api/request-challenge", "");
    ASSERT_TRUE(challenge);
    const json issued = json::parse(challenge->body);
    const std::string prefix = issued.at("prefix"), target = issued.at("target");
    EXPECT_EQ(target, kEasyTarget);
    const std::string nonce = firstNonce(prefix, target);
    const std::string body = json{{"trackName", "Shared Song"}, {"artistName", "Kit Rowe"}, {"albumName", "Given"},
                                  {"duration", 150}, {"plainLyrics", "one"}, {"syncedLyrics", "[00:01.00] one"}}.dump();

    // A nonce whose hash lies above the target, under a prefix that was really issued: only the
    // hash can be the reason for the refusal.
    const auto wrong = post("/api/publish", body, prefix + ":" + firstNonce(prefix, target, false));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(json::parse(wrong->body).at("name"), "IncorrectPublishTokenError");
    const auto published = post("/api/publish", body, prefix + ":" + nonce);
    ASSERT_TRUE(published);
    EXPECT_EQ(published->status, 201);
    EXPECT_EQ(published->body, "");
    // The hash still meets the target here; the token is refused because its prefix is spent.
    const auto again = post("/api/publish", body, prefix + ":" + nonce);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 400);

    // Asked in lower case, so the published record must have been normalised like those loaded at
    // the start.
    const auto found = get("/api/get?track_name=shared%20song&artist_name=kit%20rowe&duration=150");
    ASSERT_TRUE(found);
    EXPECT_EQ(json::parse(found->body).at("syncedLyrics"), "[00:01.00] one");
}

}  // namespace
}  // namespace sample_site
