// The artwork walk's step for one song over any artist page and any photo bytes. The input is
// the artist page (served at /yueku/s/), then "\" and a character, then the bytes the fuzz site
// serves to every other address ("$PORT" in the page stands for its port). A photo that comes
// back is a sane image.
#include "FuzzCheck.h"
#include "trv/TRVQuietOwner.h"
#include "FuzzSite.h"
#include "TFVistaController.h"
#include "platform/settings/UserDefaults.h"
#include "trv/TRVSong.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& site = fuzz::FuzzSite::shared();
    static const bool configured = [] {
        platform::UserDefaults::standard().set("VistaImageBase", "http://img.localhost");
        return true;
    }();
    (void)configured;
    FuzzedDataProvider input(data, size);
    const std::string artistPage = site.withPort(input.ConsumeRandomLengthString(size));
    const std::string photo = input.ConsumeRemainingBytesAsString();

    auto controller = std::make_shared<TFVistaController>(std::make_shared<TRVQuietOwner>(), nullptr);
    auto song = TRVSong::songWithTitle("Evening Wind", "Lin", std::nullopt);
    song->setArtistUrl(platform::URL::parse(site.base() + "/yueku/s/2201.html"));
    site.answer("/yueku/s/", artistPage);
    site.answer("/", photo);
    const auto image = controller->artistPhoto(*song);
    if (image) fuzz::require(image->width() > 0 && image->height() > 0, "a photo has pixels");
    return 0;
}
