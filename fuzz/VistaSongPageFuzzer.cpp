// Vista's song address lookup over any song page and download page. The input is the song page,
// then "\" and a character, then the download page, which the fuzz site serves to every address
// ("$PORT" in the song page stands for its port). The owner hears exactly one answer, and an
// address it gets is http or https.
#include "FuzzCheck.h"
#include "FuzzOwner.h"
#include "FuzzSite.h"
#include "TFVistaController.h"
#include "trv/TRVSong.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using fuzz::require;

// The controller with the retriever's copy of the song in place, as after urlForSong.
class LookingUpController : public TFVistaController {
public:
    using TFVistaController::TFVistaController;
    void lookingUp(std::shared_ptr<TRVSong> song) { processingTrack = std::move(song); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& site = fuzz::FuzzSite::shared();
    FuzzedDataProvider input(data, size);
    const std::string songPage = site.withPort(input.ConsumeRandomLengthString(size));
    site.answer("/", input.ConsumeRemainingBytesAsString());

    auto owner = std::make_shared<fuzz::Owner>();
    auto controller = std::make_shared<LookingUpController>(owner, nullptr);
    auto song = TRVSong::songWithTitle("Evening Wind", "Lin", std::nullopt);
    controller->lookingUp(song);
    controller->updateURL(std::make_shared<const std::string>(songPage), song);

    require(owner->calls == std::vector<std::string>({"didFinishStrippingUrl"}), "one answer");
    if (owner->url) require(owner->url->isHTTP(), "only web addresses are handed on");
    return 0;
}
