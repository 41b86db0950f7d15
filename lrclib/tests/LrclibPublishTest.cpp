#include "LrclibProofOfWork.h"
#include "LrclibPublisher.h"

#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"

#include <gtest/gtest.h>

namespace {

// SHA-256 of "abc".
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// One hash in 256 meets it: quick to solve, yet most nonces miss it.
constexpr const char* kEasyTarget = "00ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff";

const char* kLyrics =
    "[ti:Shared Song]\n[00:01.00]one\n[00:02.00]\n[00:03.00]three\n[00:04.00]four\n[00:05.00]five\n"
    "[00:06.00]six\n[00:07.00]seven\n[00:08.00]eight\n[00:09.00]nine\n";

TEST(LrclibProofOfWork, ComparesTheDigestWithTheTargetByteByByte) {
    struct Case {
        const char* target;
        bool meets;
    };
    // "ab" and "c" hash as "abc", so the digest is known. Equal meets the target and one less in
    // its last byte does not. The "bb" row fails although its first byte is larger: each byte must
    // be no greater than its counterpart, and 78 is above 00. A short target or one that is not
    // hex is never met.
    const Case cases[] = {
        {kAbc, true},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ae", true},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ac", false},
        {"bb000000000000000000000000000000000000000000000000000000000000000", false},
        {"ba7816bf", false},
        {"zz7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LrclibProofOfWork::meets("ab", "c", c.target), c.meets) << c.target;
}

TEST(LrclibProofOfWork, FindsANonceThatMeetsTheTargetOnEveryThreadCount) {
    for (unsigned threads : {1u, 3u, 0u}) {
        const auto nonce = LrclibProofOfWork::solve("prefix", kEasyTarget, threads);
        ASSERT_TRUE(nonce) << threads;
        EXPECT_TRUE(LrclibProofOfWork::meets("prefix", *nonce, kEasyTarget)) << threads;
        EXPECT_EQ(nonce->find_first_not_of("0123456789"), std::string::npos);
    }
    // A target of the wrong length can't be met, so solve() must give up rather than search on.
    EXPECT_EQ(LrclibProofOfWork::solve("prefix", "00ff"), std::nullopt);
}

class LrclibPublish : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        // Set after start(), which must have succeeded before the site's address is of use. The
        // defaults are shared by the process, so TearDown takes the setting out again.
        platform::UserDefaults::standard().set("LrclibURLBase", site.lrclibBase());
    }
    void TearDown() override { platform::UserDefaults::standard().remove("LrclibURLBase"); }

    sample_site::SampleSite site{sample_site::SampleSiteOptions{.lrclibChallengeTarget = kEasyTarget}};
};

TEST_F(LrclibPublish, TheStandInTakesTheProofOfWorkAndRefusesAWrongNonce) {
    const auto publication = LrclibPublication::of(kLyrics, "Shared Song", "Kit Rowe", "Given", 150);
    ASSERT_TRUE(publication);
    // The tag line is gone, the timed line without words stays as an empty line, and no line break
    // follows the last line.
    EXPECT_EQ(publication->plainLyrics, "one\n\nthree\nfour\nfive\nsix\nseven\neight\nnine");
    std::string problem;
    const auto challenge = LrclibPublisher::requestChallenge(problem);
    ASSERT_TRUE(challenge) << problem;
    EXPECT_EQ(challenge->target, kEasyTarget);

    // One nonce in 256 would meet the target by chance, so the first that misses is looked for
    // instead of taking 0.
    int wrong = 0;
    while (LrclibProofOfWork::meets(challenge->prefix, std::to_string(wrong), challenge->target)) ++wrong;
    EXPECT_FALSE(LrclibPublisher::publish(*publication, challenge->prefix + ":" + std::to_string(wrong), problem));
    EXPECT_EQ(problem, "the server answered 400: The provided publish token is incorrect");

    const auto token = LrclibPublisher::token(*challenge);
    ASSERT_TRUE(token);
    EXPECT_TRUE(LrclibPublisher::publish(*publication, *token, problem)) << problem;
    // The same publication with the same token: only the token's earlier use can make this fail.
    EXPECT_FALSE(LrclibPublisher::publish(*publication, *token, problem)) << "a token is good once";
}

TEST(LrclibPublication, NeedsTimedLines) {
    EXPECT_FALSE(LrclibPublication::of("just words\n", "T", "A", "B", 100));
}

}  // namespace
