/*
 * Carries a track through a complete lookup against the sample site and hands back the recorded
 * answer, or the requests that the site saw.
 */
#include "LrclibSiteTest.h"

#include "platform/settings/UserDefaults.h"
#include "trv/TRVSong.h"

#include <gmock/gmock.h>

void LrclibSiteTest::SetUp() {
    SharedSiteTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    platform::UserDefaults::standard().set("LrclibURLBase", base());
}

std::string LrclibSiteTest::base() { return site().lrclibBase(); }

const RecordingOwner::Answer& LrclibSiteTest::lookUp(const LrclibTrack& track, LrclibLimits limits) {
    controller = std::make_shared<LFLrclibController>(owner, nullptr, limits);
    auto song = TRVSong::songWithTitle(track.title, track.artist, track.album);
    song->setDuration(track.duration);
    EXPECT_TRUE(controller->find(song)) << track.title;
    EXPECT_TRUE(owner->waitForAnswers(1)) << "no answer for " << track.title;
    EXPECT_THAT(owner->calls, testing::ElementsAre("didFinishFinding", "didFinishRecommending")) << track.title;
    // After a failed wait an empty answer is added, so that front() has something to refer to. The
    // reference points into the owner's list.
    if (owner->answers.empty()) owner->answers.emplace_back();
    return owner->answers.front();
}

std::vector<std::string> LrclibSiteTest::requests() {
    std::vector<std::string> paths;
    for (const std::string& target : site().requests()) {
        // 5 is the length of "/api/": "/api/get?a=b" becomes "get?a=b".
        paths.push_back(target.starts_with("/api/") ? target.substr(5) : target);
    }
    return paths;
}
