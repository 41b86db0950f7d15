// The artist photo of every chart song, fetched on a thread of its own once the charts are read.
#include "TFVistaController.h"

#include "TFVistaLimits.h"
#include "TFVistaMarkers.h"
#include "TFVistaPageReading.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"
#include "trv/HostStringServices.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <system_error>
#include <thread>

namespace {

std::shared_ptr<const platform::Image> imageAt(std::string_view address) {
    const auto url = webAddress(address);
    if (!url) return nullptr;
    platform::URLRequest request = siteRequest(*url);
    request.maximumBodySize = TRV_VISTA_PHOTO_MAXIMUM_BYTES;
    const auto bytes = platform::URLLoader::sendSynchronousRequest(request);
    return bytes ? platform::Image::fromData(*bytes) : nullptr;
}

}  // namespace

// The thread holds the controller until the walk has ended, and its final call is handed to the
// run loop of the thread that read the charts: owners need no locks, and the controller's last
// reference, if the walk has it, is dropped there and never on the walk's thread.
void TFVistaController::startArtworkWalk() {
    auto self = weak_from_this().lock();
    if (!self) return;
    auto loop = platform::RunLoop::current();
    auto finish = [loop](std::shared_ptr<TFVistaController> controller) {
        loop->post([controller = std::move(controller)] {
            controller->parent->recommenderDidFinishRecommending(*controller, controller->root);
        });
    };
    try {
        std::thread([self, finish]() mutable {
            self->retrieveArtworks();
            finish(std::move(self));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the tree is handed over once more, without artworks.
        finish(std::move(self));
    }
}

void TFVistaController::stopArtworks() { artworksStopped_ = true; }

void TFVistaController::retrieveArtworks() const {
    std::size_t kept = 0;
    for (const auto& region : *root->children()) {
        for (const auto& node : *region->children()) {
            const auto song = node->song();
            if (song && !keepArtwork(*song, kept)) return;
        }
    }
}

bool TFVistaController::keepArtwork(TRVSong& song, std::size_t& kept) const {
    if (artworksStopped_) return false;
    auto artwork = artistPhoto(song);
    if (!artwork) return true;
    const std::size_t bytes = artwork->rgba().size();
    if (bytes > TRV_VISTA_ARTWORKS_MAXIMUM_BYTES - kept) return false;
    kept += bytes;
    song.setArtwork(std::move(artwork));
    return true;
}

std::shared_ptr<const platform::Image> TFVistaController::artistPhoto(const TRVSong& song) const {
    const auto artistPage = song.artistUrl();
    if (!artistPage || artistPage->absoluteString().empty()) return nullptr;
    const platform::URLRequest request = siteRequest(*artistPage);
    if (!platform::URLLoader::canHandleRequest(request)) return nullptr;
    const auto data = platform::URLLoader::sendSynchronousRequest(request);
    if (!data || data->empty()) return nullptr;
    const auto page = quillo::stringWithChineseEncoding(*data);
    if (!page || page->empty()) return nullptr;

    using enum platform::ScanAction;
    // The photo link's start names the image host, a setting: this table is made per read.
    const MarkedTextStep photoSteps[] = {
        {skipTo, artistPhotoBegin_},
        {take, artistPhotoBegin_},
        {skipTo, TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_2},
        {take, TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_2},
        {captureUpTo, TRV_VISTA_TAG_HTML_QUOTE, &MarkedText::text},
    };
    const auto photoAddress = readMarkedText(*page, photoSteps);
    if (!photoAddress) return nullptr;
    const auto loaded = imageAt(*photoAddress);
    // The song keeps an image made anew from the loaded one's TIFF rendition.
    return loaded ? platform::Image::fromData(loaded->TIFFRepresentation()) : nullptr;
}
