/*
 * Walks the regions' chart pages one request at a time to fill the tree of regions and songs.
 * refresh() starts the walk, refreshNode() requests one region's page, and updateNode() receives
 * it, adds its songs and asks for the next, until finishWalk() hands the tree to the owner and
 * starts the artwork walk. An empty or undecodable page sends the walk back to the first region.
 */
#include "TFVistaController.h"

#include "TFVistaPageReading.h"
#include "TFVistaSettings.h"
#include "trv/HostStringServices.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"
#include "trv/TRVSongKeys.h"

namespace {

constexpr const char* kTable = "Vista";

// One chart region: its English name, its names under the country codes 1, 2 and 7, and the
// path and query of its chart page.
struct Region {
    const char* name;
    const char* simplifiedChinese;
    const char* traditionalChinese;
    const char* japanese;
    const char* chartPage;
};

// The third region reads area 4 and the fourth area 3, as the site numbers them.
constexpr Region kRegions[] = {
    {"Mainland China", "内地", "内地", "中国本土", "/yueku/area.php?area=1"},
    {"Hong Kong & Taiwan", "港台", "港臺", "香港と台湾", "/yueku/area.php?area=2"},
    {"Western", "欧美", "歐美", "欧米", "/yueku/area.php?area=4"},
    {"Japan & Korean", "日韩", "日韓", "日本と韓国", "/yueku/area.php?area=3"},
};

std::shared_ptr<TRVSong> regionSong(const Region& region, const std::string& webBase) {
    TRVPropertyDictionary properties{
        {TRV_SONG_KEY_NAME, std::string(region.name)},
        {TRV_SONG_KEY_LOCALIZED_NAMES,
         TRVLocalizedNames{{1, region.simplifiedChinese}, {2, region.traditionalChinese}, {7, region.japanese}}},
    };
    // Base and path are joined without a separator, so the path brings its own leading slash.
    // Without a valid URL the song has no page, and refreshNode() returns false for that region.
    if (auto page = platform::URL::parse(webBase + region.chartPage)) properties.set(TRV_SONG_KEY_CONTAINED_URL, *page);
    return TRVSong::songWithProperties(properties);
}

}  // namespace

TFVistaController::TFVistaController(std::shared_ptr<TRVOwner> owner, std::shared_ptr<const platform::Bundle> bundle)
    : TRVRetriever(std::move(owner)),
      root(TRVRecommendNode::nodeWithSong(nullptr)),
      bundle_(std::move(bundle)),
      webBase_(TFVistaSettings::webBase()),
      artistPhotoBegin_(TFVistaSettings::artistPhotoBegin()) {
    // Runs in the body because the regions' page addresses need webBase_, which is set by then.
    initialize();
}

void TFVistaController::initialize() {
    for (const Region& region : kRegions) root->addChild(TRVRecommendNode::nodeWithSong(regionSong(region, webBase_)));
}

std::string TFVistaController::identifier() const { return "Vista"; }

std::string TFVistaController::name() const { return bundle_ ? bundle_->localizedString("Vista", kTable) : "Vista"; }

std::string TFVistaController::description() const {
    const std::string key = "Top Songs(zh, en, jp, kr)";
    return bundle_ ? bundle_->localizedString(key, kTable) : key;
}

std::string TFVistaController::version() const { return "20071226"; }

bool TFVistaController::refresh() {
    // Reset here and not in startWalk(), which restartWalk() also calls: the count must survive
    // restarts to reach its limit.
    restarts_ = 0;
    return startWalk();
}

bool TFVistaController::startWalk() {
    if (isUpdated) {
        parent->recommenderDidFinishRecommending(*this, root);
        return true;
    }
    // Must come before the flag is set, since it clears that flag; it also puts globalIndex back
    // to 0.
    cancelRecommend();
    isStillProcessing = true;
    return refreshNode();
}

bool TFVistaController::refreshNode() {
    const auto region = root->childAtIndex(static_cast<uint32_t>(globalIndex));
    if (!region) return false;
    const auto song = region->song();
    const auto page = song->containedUrl();
    // The owner hears of the region also when its request cannot start.
    parent->updateRecommendCurrentCategory(song->localizedName().value_or(std::string()));
    ++globalIndex;
    if (!page) return false;
    return searchWithRequest(siteRequest(*page), song, this, &TFVistaController::updateNode);
}

void TFVistaController::cancelRecommend() {
    isStillProcessing = false;
    cancel();
    globalIndex = 0;
}

void TFVistaController::updateNode(std::shared_ptr<const std::string> data, std::shared_ptr<TRVSong> song) {
    if (!isStillProcessing) {
        globalIndex = 0;
        return;
    }
    if (!data || !song || !processingTrack || !song->isNameEqualToSongName(*processingTrack)) {
        parent->recommenderDidFinishRecommending(*this, nullptr);
        return;
    }
    auto text = quillo::stringWithChineseEncoding(*data);
    if (!text || text->empty()) {
        restartWalk();
        return;
    }
    htmlContent = std::move(text);
    // refreshNode() has already counted this region, hence the minus one: the first page arrives
    // with globalIndex 1 and fills child 0, the fourth arrives with 4, which equals the child
    // count and ends the walk.
    addRecommendedLists(*htmlContent, root->childAtIndex(static_cast<uint32_t>(globalIndex - 1)));
    if (static_cast<uint32_t>(globalIndex) >= root->numberOfchildren()) {
        finishWalk();
    } else {
        refreshNode();
    }
}

// A site that keeps sending empty pages would otherwise be asked for ever while the owner never
// hears back: after a few restarts the walk ends as after a failed request.
void TFVistaController::restartWalk() {
    // With a limit of 3, the fourth unusable page since refresh() ends the walk.
    if (restarts_ >= kMaxRestarts) {
        parent->recommenderDidFinishRecommending(*this, nullptr);
        return;
    }
    ++restarts_;
    startWalk();
}

void TFVistaController::finishWalk() {
    isStillProcessing = false;
    // Set before the owner is called, so that a refresh() made from inside that call hands over
    // the tree and starts no new walk.
    isUpdated = true;
    parent->recommenderDidFinishRecommending(*this, root);
    startArtworkWalk();
}
