#include "plugins/MercuryLookup.h"

#include "platform/net/RunLoop.h"
#include "plugins/LoadDeadline.h"
#include "plugins/LoadWatch.h"
#include "plugins/PlugInLoader.h"
#include "plugins/SiteReach.h"
#include "terminal/TerminalText.h"
#include "trv/TRVFinding.h"

#include <iostream>

namespace quillo {

MercuryLookup::MercuryLookup(std::shared_ptr<FindingOwner> owner, std::shared_ptr<TRVFinding> finder)
    : owner_(std::move(owner)), finder_(std::move(finder)) {}

std::optional<MercuryLookup> MercuryLookup::open(std::string& error) {
    auto owner = std::make_shared<FindingOwner>();
    auto finder = PlugInLoader::loadNamedAs<TRVFinding>(PlugInLoader::searchDirectories(), "Mercury", owner, error);
    if (!finder) return std::nullopt;
    return MercuryLookup(std::move(owner), std::move(finder));
}

MercuryLookup::Result MercuryLookup::find(const std::string& title, const std::string& artist,
                                          std::chrono::seconds limit) {
    return find(TRVSong::songWithTitle(title, artist, std::nullopt), limit);
}

MercuryLookup::Result MercuryLookup::find(const std::shared_ptr<TRVSong>& song, std::chrono::seconds limit) {
    owner_->clear();
    Result result;
    std::cerr << "searching " << TerminalText::shown(finder_->name()) << " for " << TerminalText::shown(song->name().value_or(""))
              << " - " << TerminalText::shown(song->artist().value_or("")) << " ..." << std::endl;
    // The plug-in's blocking loads are its candidate downloads.
    const LoadWatch progress([count = 0](const platform::URLRequest& request) mutable {
        std::cerr << "downloading candidate " << ++count << ": " << TerminalText::shown(request.url.absoluteString())
                  << std::endl;
    });
    const SiteReach reach([](const std::string& address, const std::string& reason) {
        std::cerr << "candidate download failed: " << TerminalText::shown(address) << ": " << TerminalText::shown(reason)
                  << std::endl;
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const LoadDeadline downloads(deadline);
    if (!finder_->find(song)) return result;
    // The downloads end at the deadline, so an answer after it is missing what they would have found.
    if (!platform::RunLoop::current()->runUntil([&] { return owner_->answered(); }, deadline) ||
        std::chrono::steady_clock::now() > deadline) {
        finder_->cancel();
        result.status = LookupStatus::timedOut;
        return result;
    }
    result.failure = reach.failure();
    result.status = result.failure ? LookupStatus::unreachable : LookupStatus::answered;
    result.lyricsText = owner_->lyricsText();
    result.candidates = owner_->candidates();
    return result;
}

}  // namespace quillo
