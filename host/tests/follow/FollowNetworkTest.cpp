// What `quillo follow --line` maps into its memory: TagLib and the part of ours that links it
// only once a track's lyrics must come from its tags; libcurl, the TLS libraries and the part
// that links them only once they must come from a site; and no image codec or HTML reader.
#include "FollowLines.h"
#include "FollowSiteTest.h"
#include "ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace quillo::player::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The names of the files mapped into the process (/proc/PID/maps).
std::set<std::string> mappedFiles(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> names;
    for (std::string line; std::getline(maps, line);) {
        if (const size_t slash = line.find('/'); slash != std::string::npos) {
            names.insert(fs::path(line.substr(slash)).filename().string());
        }
    }
    return names;
}

// The mapped file whose name begins with `library` ("libcurl.so" for libcurl.so.4.8.0); empty for none.
std::string mapped(const std::set<std::string>& files, const std::string& library) {
    for (const auto& file : files) {
        if (file.starts_with(library)) return file;
    }
    return "";
}

const char* const unneededAtHand[] = {"libquillo-net.so", "libcurl.so", "libssl.so", "libcrypto.so", "libgnutls.so",
                                      "libquillo-images.so", "libpng16.so", "libtiff.so", "libquillo-markup.so", "libxml2.so",
                                      "libquillo-tags.so", "libtag.so"};
const char* const tagReading[] = {"libquillo-tags.so", "libtag.so"};
const char* const network[] = {"libquillo-net.so", "libcurl.so"};

// `quillo follow --line --json` against a scripted player on a bus of the test's own, whose first
// track has an .lrc file beside it; the sites are the sample site's on loopback.
class FollowNetworkTest : public FollowSiteTest {
protected:
    void SetUp() override {
        FollowSiteTest::SetUp();
        if (HasFatalFailure()) return;
        std::ofstream(audio_.folder() / "song.lrc") << lrcSaying("from the file");
    }

    json localTrack(const std::string& title, const std::string& id, const fs::path& file) const {
        json fields = metadata(title, "Ann", 60000000, id)[1];
        fields["xesam:url"] = typed("s", fileUri(file));
        return typed("a{sv}", fields);
    }
};

TEST_F(FollowNetworkTest, EachLibraryIsLoadedByTheFirstLookupThatNeedsIt) {
    const auto tagged = audio_.make("tagged.ogg", {"Tagged", "Ann", ""}, 1, lrcSaying("from the tags"));
    ASSERT_TRUE(tagged);
    auto player = ScriptedPlayer::start("scripted", playerState("Playing", 0, localTrack("Song", "/song/1", audio_.folder() / "song.ogg")));
    ASSERT_TRUE(player);
    auto follower = FollowLines::start({"--set", "MercuryURLBase=" + site().lyricsBase(), "--set",
                                        "LrclibURLBase=" + site().lrclibBase()},
                                       audio_.folder() / "errors");
    ASSERT_TRUE(follower);
    const auto row = follower->rowWithText("from the file");
    ASSERT_TRUE(row) << follower->errors();
    EXPECT_EQ((*row)["source"], "file");
    const auto atHand = mappedFiles(follower->process().pid());
    ASSERT_NE(mapped(atHand, "libquillo.so"), "") << "the maps of another process";
    for (const char* library : unneededAtHand) EXPECT_EQ(mapped(atHand, library), "") << library;

    // Lyrics only in the track's tags: TagLib is loaded for them, and the network still is not.
    ASSERT_TRUE(player->set({{"Metadata", localTrack("Tagged", "/song/2", *tagged)}}));
    const auto inTags = follower->rowWhere([](const json& each) {
        return each["title"] == "Tagged" && each["source"] == "tags" && each["text"] != "";
    });
    ASSERT_TRUE(inTags) << follower->errors();
    const auto afterTags = mappedFiles(follower->process().pid());
    for (const char* library : tagReading) EXPECT_NE(mapped(afterTags, library), "") << library;
    for (const char* library : network) EXPECT_EQ(mapped(afterTags, library), "") << library;

    // Lyrics only the lyrics site has: the network is loaded for them, and works.
    ASSERT_TRUE(player->set({{"Metadata", metadata("一万次日落", "陈默", 212000000, "/song/3")}}));
    const auto found = follower->rowWhere([](const json& each) {
        return each["title"] == "一万次日落" && each["source"] == "mercury" && each["text"] != "";
    });
    ASSERT_TRUE(found) << follower->errors();
    const auto afterLookup = mappedFiles(follower->process().pid());
    for (const char* library : network) EXPECT_NE(mapped(afterLookup, library), "") << library;
}

}  // namespace
}  // namespace quillo::player::testing
