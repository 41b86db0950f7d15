// Mercury's reading of a result page, fed with any bytes as the page. The first byte chooses
// where the candidates' downloads go: the sample site (started once, on loopback) or a port that
// refuses them. Whatever the page holds, the owner hears exactly one pair of answers, and every
// candidate listed has lyrics that parsed.
#include "FuzzCheck.h"
#include "FuzzOwner.h"
#include "LFMercuryController.h"
#include "LoopbackOnly.h"
#include "platform/settings/UserDefaults.h"
#include "sample-site/SampleSite.h"
#include "trv/TRVLyrics.h"

#include <memory>
#include <string>

namespace {

using fuzz::require;

// The controller, with the song of a search in flight put in place as the retriever would.
class SearchingController : public LFMercuryController {
public:
    using LFMercuryController::LFMercuryController;
    void searching(std::shared_ptr<TRVSong> song) { processingTrack = std::move(song); }
};

const sample_site::SampleSite& site() {
    static sample_site::SampleSite* const running = [] {
        auto* made = new sample_site::SampleSite;  // serves until the process ends
        require(made->start(), "the sample site starts on loopback");
        fuzz::allowLoopbackPort(made->port());
        return made;
    }();
    return *running;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto& defaults = platform::UserDefaults::standard();
    const bool refused = data[0] & 1;
    defaults.set("MercuryURLBase", refused ? std::string("http://127.0.0.1:1") : site().lyricsBase());
    defaults.set("AppleLanguages", nlohmann::json::array({(data[0] & 2) ? "zh-Hans" : "en"}));

    auto owner = std::make_shared<fuzz::Owner>();
    SearchingController controller(owner, nullptr);
    auto song = TRVSong::songWithTitle("晚风", "林远舟", std::nullopt);
    controller.searching(song);
    controller.processHTMLContent(std::make_shared<const std::string>(reinterpret_cast<const char*>(data) + 1, size - 1),
                                  song);

    require(owner->calls == std::vector<std::string>({"didFinishFinding", "didFinishRecommending"}),
            "one pair of answers, in order");
    for (const auto& candidate : owner->candidates) {
        const auto lyrics = candidate->lyrics();
        const int32_t state = lyrics ? lyrics->state() : TRV_LYRICS_STATE_INVALID;
        require(state == TRV_LYRICS_STATE_OKAY || state == TRV_LYRICS_STATE_UNKNOWN, "a candidate's lyrics parsed");
    }
    if (refused) require(owner->candidates.empty() && !owner->foundText, "nothing is found when downloads fail");
    return 0;
}
