// Artist photos an image host may send to make the artwork walk hold more memory than any photo
// needs: each song's photo is bounded, and so are the walk's artworks together.
#include "RecordingOwner.h"
#include "TFVistaController.h"
#include "TFVistaLimits.h"

#include "LoopbackServer.h"
#include "platform/image/Image.h"
#include "platform/net/RunLoop.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::LoopbackServer;

// A GIF of one pixel on a logical screen it claims to be 8000 x 8000.
const std::string kScreenBomb("GIF89a\x40\x1f\x40\x1f\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00"
                              "\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                              43);

std::string flatPng(uint32_t side) {
    return platform::Image::fromRGBA(side, side, std::vector<uint8_t>(size_t{side} * side * 4, 90))->pngData();
}

// A chart site whose first region lists one song per photo, each by an artist of its own whose
// page links to that photo; the other regions are empty.
class PhotoSite {
public:
    explicit PhotoSite(std::vector<std::string> photos) : photos_(std::move(photos)) {
        auto& routes = server_.server();
        routes.Get("/yueku/area.php", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(chartPage(request.get_param_value("area") == "1" ? photos_.size() : 0), "text/html");
        });
        routes.Get(R"(/yueku/s/(\d+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string photo = base() + "/photos/" + std::string(request.matches[1]);
            response.set_content("<p>artist</p><a href=\"" + base() + "/photos\"><img src=\"" + photo + "\"></a>", "text/html");
        });
        routes.Get(R"(/photos/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(photos_.at(std::stoul(request.matches[1])), "application/octet-stream");
        });
        server_.start();
    }

    std::string base() const { return server_.url(""); }
    int photoRequests() const {
        int count = 0;
        for (size_t i = 0; i < photos_.size(); ++i) count += server_.requestCount("/photos/" + std::to_string(i));
        return count;
    }

private:
    static std::string chartPage(size_t songs) {
        std::string items;
        for (size_t i = 0; i < songs; ++i) {
            const std::string n = std::to_string(i);
            items += "<li><a href=\"/yueku/m/" + n + ".html\">play</a><a href=\"/yueku/m/" + n + ".html\" title=\"Song " + n +
                     "\">Song " + n + "</a><a href=\"/yueku/s/" + n + ".html\" title=\"Artist " + n + "\">Artist " + n + "</a></li>";
        }
        return "<html><body><form id=\"song_new_list_form\"><ul>" + items + "</ul></form>"
               "<form id=\"song_hot_list_form\"></form><form id=\"song_all_hot_list_day_form\"></form></body></html>";
    }

    const std::vector<std::string> photos_;
    LoopbackServer server_;
};

class TFVistaArtworkBounds : public testing::Test {
protected:
    void TearDown() override { platform::UserDefaults::standard().reset(); }

    // Walks the charts and the artworks of the site; each song's artwork size ("WxH", or "none"),
    // in chart order.
    std::vector<std::string> artworks(const PhotoSite& site) {
        auto& defaults = platform::UserDefaults::standard();
        defaults.set("VistaWebBase", site.base());
        defaults.set("VistaImageBase", site.base());
        auto owner = std::make_shared<RecordingOwner>();
        auto vista = std::make_shared<TFVistaController>(owner, nullptr);
        EXPECT_TRUE(vista->refresh());
        const auto loop = platform::RunLoop::current();
        EXPECT_TRUE(loop->runUntil([&] { return owner->count(OwnerCall::Kind::recommending) >= 2; },
                                   std::chrono::steady_clock::now() + 60s));
        std::vector<std::string> sizes;
        for (const auto& node : *vista->recommendRoot()->childAtIndex(0)->children()) {
            const auto artwork = node->song()->artwork();
            sizes.push_back(artwork ? std::to_string(artwork->width()) + "x" + std::to_string(artwork->height()) : "none");
        }
        std::weak_ptr<TFVistaController> held = vista;
        vista.reset();
        EXPECT_TRUE(loop->runUntil([&] { return held.expired(); }, std::chrono::steady_clock::now() + 60s));
        return sizes;
    }
};

TEST_F(TFVistaArtworkBounds, EachPhotoIsBoundedByWhatItHolds) {
    const std::string small = flatPng(16);
    std::string overBody = small;
    overBody.resize(TRV_VISTA_PHOTO_MAXIMUM_BYTES + 1, '\0');  // a PNG with trailing bytes: decodable, too long
    const PhotoSite site({kScreenBomb, overBody, small});
    EXPECT_EQ(artworks(site), (std::vector<std::string>{"1x1", "none", "16x16"}));
}

// Each photo of the largest size takes 64 MiB decoded: two fit the walk's bound, the third does
// not, and no photo is loaded after it.
TEST_F(TFVistaArtworkBounds, TheWalksArtworksTogetherAreBounded) {
    const std::string largest = flatPng(4096);
    const PhotoSite site({largest, largest, largest, largest, flatPng(16)});
    EXPECT_EQ(artworks(site), (std::vector<std::string>{"4096x4096", "4096x4096", "none", "none", "none"}));
    EXPECT_EQ(site.photoRequests(), 3);
}

}  // namespace
