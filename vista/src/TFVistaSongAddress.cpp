// The playable address of a chart song: its page, the download page named there, the address
// named on that.
#include "TFVistaController.h"

#include "TFVistaMarkers.h"
#include "TFVistaPageReading.h"
#include "platform/net/URLLoader.h"
#include "trv/HostStringServices.h"
#include "trv/TRVOwner.h"
#include "trv/TRVSong.h"

namespace {

// The song page names its download page; the download page names the playable address.
constexpr auto downloadPageSteps = textBetween(TRV_VISTA_TAG_SONG_URL_BEGIN_1, TRV_VISTA_TAG_HTML_QUOTE);
constexpr auto playableAddressSteps = textBetween(TRV_VISTA_TAG_SONG_URL_BEGIN_2, TRV_VISTA_TAG_HTML_QUOTE);

}  // namespace

bool TFVistaController::urlForSong(const std::shared_ptr<const TRVSong>& song) {
    const auto page = song ? song->containedUrl() : std::nullopt;
    const auto address = page ? platform::URL::parse(page->absoluteString()) : std::nullopt;
    if (!address) return false;
    return searchWithRequest(siteRequest(*address), song, this, &TFVistaController::updateURL);
}

void TFVistaController::updateURL(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
    const bool ownSong = song && processingTrack && song->isNameEqualToSongName(*processingTrack);
    const auto address = data && ownSong ? playableAddress(*data) : std::nullopt;
    if (!address) {
        parent->didFinishStrippingUrl(std::nullopt, song);
        return;
    }
    song->setUrl(webAddress(*address));
    parent->didFinishStrippingUrl(song->url(), song);
}

std::optional<std::string> TFVistaController::playableAddress(const std::string& songPageData) {
    auto text = quillo::stringWithChineseEncoding(songPageData);
    if (!text || text->empty()) return std::nullopt;
    htmlContent = std::move(text);

    const auto downloadAddress = readMarkedText(*htmlContent, downloadPageSteps);
    const auto downloadUrl = downloadAddress ? webAddress(*downloadAddress) : std::nullopt;
    // A blocking read on this thread, decoded by the platform's rules: the page is plain ASCII.
    const auto download = downloadUrl ? platform::URLLoader::stringWithContentsOfURL(siteRequest(*downloadUrl))
                                      : std::nullopt;
    if (!download || download->empty()) return std::nullopt;

    const auto address = readMarkedText(*download, playableAddressSteps);
    return address ? std::optional<std::string>(*address) : std::nullopt;
}
