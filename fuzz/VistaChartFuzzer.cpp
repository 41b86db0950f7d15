// Vista's page and list scanning over any chart page: decoded as the site's pages are (the raw
// bytes when they do not decode). Every song added has a title and an artist, its addresses lie
// on the chart site, and reading the same page again adds nothing.
#include "FuzzCheck.h"
#include "trv/TRVQuietOwner.h"
#include "TFVistaController.h"
#include "platform/settings/UserDefaults.h"
#include "trv/HostStringServices.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <string>

namespace {

using fuzz::require;

constexpr const char* kWebBase = "http://music.localhost";

void checkSongs(const TRVRecommendNode& region) {
    for (const auto& node : *region.children()) {
        const auto song = node->song();
        require(song && !song->name().value_or("").empty() && !song->artist().value_or("").empty(),
                "a chart song has a title and an artist");
        const auto page = song->containedUrl();
        const auto artist = song->artistUrl();
        require(!page || page->absoluteString().starts_with(std::string(kWebBase) + "/yueku/m/"),
                "a song page lies on the chart site");
        require(!artist || artist->absoluteString().starts_with(std::string(kWebBase) + "/yueku/s/"),
                "an artist page lies on the chart site");
        require(!artist || page, "the addresses end at the first one that is no URL");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool configured = [] {
        platform::UserDefaults::standard().set("VistaWebBase", kWebBase);
        return true;
    }();
    (void)configured;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string page = quillo::stringWithChineseEncoding(bytes).value_or(bytes);

    auto controller = std::make_shared<TFVistaController>(std::make_shared<TRVQuietOwner>(), nullptr);
    const auto regions = controller->recommendRoot()->children();
    const auto& pageRegion = regions->at(0);
    controller->addRecommendedLists(page, pageRegion);
    checkSongs(*pageRegion);
    const uint32_t songs = pageRegion->numberOfchildren();
    controller->addRecommendedLists(page, pageRegion);
    require(pageRegion->numberOfchildren() == songs, "a page read again adds no song twice");

    const auto& listRegion = regions->at(1);
    controller->addRecommendedSongs(page, listRegion);
    checkSongs(*listRegion);
    return 0;
}
