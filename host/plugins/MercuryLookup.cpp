/*
 * Runs one song search on the plug-in and turns its callbacks into a single blocking call. find()
 * clears the owner, sets up the watches and the deadline, starts the search, then runs the current
 * run loop until both answers are in or time is up. Loads may be reported from other threads, so
 * progress lines pass through a queue that tells them on the calling thread. The owner is reused
 * from search to search, so lookups on one object must not overlap.
 */
#include "plugins/MercuryLookup.h"

#include "platform/net/RunLoop.h"
#include "plugins/LoadDeadline.h"
#include "plugins/LoadWatch.h"
#include "plugins/loader/PlugInLoader.h"
#include "plugins/SiteReach.h"
#include "terminal/TerminalText.h"
#include "trv/TRVFinding.h"

#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace quillo {
namespace {

void toStandardError(const std::string& line) { std::cerr << line << std::endl; }

// Lines of progress from any thread, told in order on the thread of the lookup: at once when they
// come from it, else from its loop, and the rest when the lookup ends; none after that.
class ProgressLines : public std::enable_shared_from_this<ProgressLines> {
public:
    explicit ProgressLines(MercuryLookup::Progress progress) : progress_(std::move(progress)) {}

    void add(std::string line) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return;
            lines_.push_back(std::move(line));
        }
        if (std::this_thread::get_id() == thread_) {
            tell();
        } else {
            // The posted call holds a shared pointer, so the queue outlives the lookup if the loop
            // runs it late.
            loop_->post([self = shared_from_this()] { self->tell(); });
        }
    }
    // On the lookup's thread: tells the lines not told yet.
    void tell() {
        // Takes the lines out under the lock and tells them without it, so a slow observer doesn't
        // block a loading thread in add(). A posted call that finds the list already emptied tells
        // nothing.
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(lines_);
        }
        for (const auto& line : lines) progress_(line);
    }
    void close() {
        tell();
        std::lock_guard lock(mutex_);
        closed_ = true;
    }

private:
    MercuryLookup::Progress progress_;
    // Thread and loop are taken at construction, so the object must be made on the lookup's
    // thread.
    std::thread::id thread_ = std::this_thread::get_id();
    std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
    std::mutex mutex_;
    std::vector<std::string> lines_;
    bool closed_ = false;
};

}  // namespace

MercuryLookup::MercuryLookup(std::shared_ptr<FindingOwner> owner, std::shared_ptr<TRVFinding> finder)
    : owner_(std::move(owner)), finder_(std::move(finder)), progress_(toStandardError) {}

std::optional<MercuryLookup> MercuryLookup::open(std::string& error) {
    auto owner = std::make_shared<FindingOwner>();
    auto finder = PlugInLoader::loadNamedAs<TRVFinding>(PlugInLoader::searchDirectories(), "Mercury", owner, error);
    if (!finder) return std::nullopt;
    return MercuryLookup(std::move(owner), std::move(finder));
}

void MercuryLookup::setProgress(Progress progress) {
    // Calling an empty std::function throws, so none becomes a function that does nothing, and
    // find() can call it unchecked.
    progress_ = progress ? std::move(progress) : [](const std::string&) {};
}

MercuryLookup::Result MercuryLookup::find(const std::string& title, const std::string& artist,
                                          std::chrono::seconds limit) {
    return find(TRVSong::songWithTitle(title, artist, std::nullopt), limit);
}

MercuryLookup::Result MercuryLookup::find(const std::shared_ptr<TRVSong>& song, std::chrono::seconds limit) {
    // Without this, answered() would still be true from the last search and the wait would end at
    // once with old results.
    owner_->clear();
    Result result;
    progress_("searching " + TerminalText::shown(finder_->name()) + " for " + TerminalText::shown(song->name().value_or("")) +
              " - " + TerminalText::shown(song->artist().value_or("")) + " ...");
    const auto lines = std::make_shared<ProgressLines>(progress_);
    // Declared before the watches, so destroyed after them on every return path: the download
    // watch has stopped adding lines when close() tells the rest.
    const struct Ended {
        std::shared_ptr<ProgressLines> lines;
        ~Ended() { lines->close(); }
    } ended{lines};
    // The plug-in's blocking loads are its candidate downloads.
    const LoadWatch downloads([lines, count = 0](const platform::URLRequest& request) mutable {
        lines->add("downloading candidate " + std::to_string(++count) + ": " +
                   TerminalText::shown(request.url.absoluteString()));
    });
    const SiteReach reach([](const std::string& address, const std::string& reason) {
        std::cerr << "candidate download failed: " << TerminalText::shown(address) << ": " << TerminalText::shown(reason)
                  << std::endl;
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const LoadDeadline limited(deadline);
    // The result still has its initial status, notStarted.
    if (!finder_->find(song)) return result;
    // The downloads end at the deadline, so an answer after it is missing what they would have found.
    if (!platform::RunLoop::current()->runUntil([&] { return owner_->answered(); }, deadline) ||
        std::chrono::steady_clock::now() > deadline) {
        finder_->cancel();
        result.status = LookupStatus::timedOut;
        return result;
    }
    result.failure = reach.failure();
    // A failed page request outranks the answers, which come even when the site gave no response.
    result.status = result.failure ? LookupStatus::unreachable : LookupStatus::answered;
    result.lyricsText = owner_->lyricsText();
    result.candidates = owner_->candidates();
    return result;
}

}  // namespace quillo
