/*
 * Loads the Mercury bundle and turns its asynchronous lyrics search into a blocking call with a
 * time limit. Opening creates the owner object first, because the plug-in is loaded with it and
 * leaves its answer there. A search clears that owner, starts the finder and runs the current run
 * loop until the owner has an answer or the deadline passes, then copies the answer into the
 * result.
 */
#include "cli/MercuryLookup.h"

#include "cli/TerminalText.h"
#include "loader/PlugInLoader.h"
#include "platform/net/RunLoop.h"
#include "platform/net/URLLoader.h"
#include "trv/TRVFinding.h"

#include <filesystem>
#include <iostream>

namespace quillo::cli {
namespace {

constexpr const char* kBundleName = "Mercury.plugin";

// While alive, every blocking load (the plug-in's candidate downloads) is reported on standard
// error.
class DownloadProgress {
public:
    // The observer is one for the whole program, so two of these must not overlap: the second
    // would replace the first, and whichever ended first would silence both. The count lives in
    // the closure and starts again at 1 for each instance.
    DownloadProgress() {
        platform::URLLoader::setActivityObserver([count = 0](const platform::URLRequest& request) mutable {
            std::cerr << "downloading candidate " << ++count << ": " << TerminalText::shown(request.url.absoluteString())
                      << std::endl;
        });
    }
    ~DownloadProgress() { platform::URLLoader::setActivityObserver(nullptr); }
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;
};

// The bundle in the first plug-in directory that exists, as the loader picks directories.
std::optional<std::filesystem::path> bundlePath(std::string& error) {
    std::error_code status;
    const auto directories = PlugInLoader::searchDirectories();
    for (const auto& directory : directories) {
        // The error_code form does not throw, so a directory that cannot be examined is passed
        // over. The bundle itself is not looked for here: if it is missing, loading fails and
        // later directories are not tried.
        if (std::filesystem::is_directory(directory, status)) return directory / kBundleName;
    }
    error = "no plug-in directory; looked in";
    for (const auto& directory : directories) error += " " + directory.string();
    return std::nullopt;
}

}  // namespace

MercuryLookup::MercuryLookup(std::shared_ptr<FindingOwner> owner, std::shared_ptr<TRVFinding> finder)
    : owner_(std::move(owner)), finder_(std::move(finder)) {}

std::optional<MercuryLookup> MercuryLookup::open(std::string& error) {
    const auto path = bundlePath(error);
    if (!path) return std::nullopt;
    auto owner = std::make_shared<FindingOwner>();
    std::string reason;
    auto loaded = PlugInLoader::load(*path, owner, reason);
    if (!loaded) {
        error = "cannot load " + path->string() + ": " + reason;
        return std::nullopt;
    }
    auto finder = std::dynamic_pointer_cast<TRVFinding>(loaded->plugIn);
    // The cast gives null for a plug-in of another kind, and the identifier then rules out a
    // different finder under the same bundle name.
    if (!finder || finder->identifier() != "Mercury") {
        error = path->string() + " holds no Mercury lyrics finder";
        return std::nullopt;
    }
    return MercuryLookup(std::move(owner), std::move(finder));
}

MercuryLookup::Result MercuryLookup::find(const std::string& title, const std::string& artist,
                                          std::chrono::seconds limit) {
    // An answer left from an earlier search would end the wait below at once and be returned for
    // the wrong song.
    owner_->clear();
    Result result;
    std::cerr << "searching " << TerminalText::shown(finder_->name()) << " for " << title << " - " << artist << " ..." << std::endl;
    const DownloadProgress progress;
    if (!finder_->find(TRVSong::songWithTitle(title, artist, std::nullopt))) return result;
    // The limit starts after the finder has accepted the search, on a clock that changes to the
    // system time do not move.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (!platform::RunLoop::current()->runUntil([&] { return owner_->answered(); }, deadline)) {
        finder_->cancel();
        result.status = Result::Status::timedOut;
        return result;
    }
    result.status = Result::Status::answered;
    result.lyricsText = owner_->lyricsText();
    result.candidates = owner_->candidates();
    return result;
}

}  // namespace quillo::cli
