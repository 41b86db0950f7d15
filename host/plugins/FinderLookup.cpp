#include "plugins/FinderLookup.h"

#include "platform/net/LoadAbort.h"
#include "platform/net/RunLoop.h"
#include "platform/net/RunLoopTimer.h"
#include "plugins/LoadWatch.h"
#include "plugins/SiteReach.h"
#include "plugins/loader/PlugInLoader.h"
#include "terminal/TerminalText.h"
#include "trv/TRVFinding.h"
#include "trv/TRVQuietOwner.h"

#include <thread>

namespace quillo {
namespace {

using Clock = std::chrono::steady_clock;

std::string searchLine(const std::string& finder, const TRVSong& song) {
    const std::string artist = song.artist().value_or("");
    return "searching " + TerminalText::shown(finder) + " for " + TerminalText::shown(song.name().value_or("")) +
           (artist.empty() ? "" : " - " + TerminalText::shown(artist)) + " ...";
}

}  // namespace

// One search from start() to its answer or its cancel. What watches the plug-in's loads lives
// here and goes with it; `over` silences it at once, before it goes.
struct FinderLookup::Search {
    Listener listener;
    Clock::time_point deadline;
    std::thread::id thread = std::this_thread::get_id();
    bool over = false;  // answered or cancelled: nothing more is told
    std::optional<std::string> lyricsText;
    TRVSongList candidates;
    int downloads = 0;
    std::unique_ptr<SiteReach> reach;
    std::unique_ptr<platform::RunLoopTimer> timer;
    std::unique_ptr<platform::LoadAbort> abort;
    std::unique_ptr<LoadWatch> watch;  // last: silenced first

    void tell(const std::string& line) {
        if (!over && listener.progress) listener.progress(line);
    }
    // Whether a load is this search's: the plug-in loads on the thread that searches.
    bool ours() const { return std::this_thread::get_id() == thread && !over; }
};

// Keeps what the plug-in answers for the search under way and hands it over from the run loop.
// It watches the search by a weak reference (see Liveness): the plug-in may still call its owner
// after the search was cancelled from inside its own call (a download's progress line).
class FinderLookup::Owner : public TRVQuietOwner {
public:
    std::weak_ptr<Search> search;
    FinderLookup* lookup = nullptr;

    void didFinishFinding(const std::optional<std::string>& lyricsText, const std::shared_ptr<TRVSong>&) override {
        if (const auto now = live()) now->lyricsText = lyricsText;
    }
    void didFinishRecommending(const std::shared_ptr<const TRVSongList>& candidates,
                               const std::shared_ptr<TRVSong>&) override {
        const auto now = live();
        if (!now) return;
        now->candidates = candidates ? *candidates : TRVSongList{};
        // From the loop, once the plug-in's call has returned: the listener may start anew.
        platform::RunLoop::current()->post([weak = search, lookup = lookup] {
            const auto answered = weak.lock();
            if (answered && !answered->over) lookup->answer(answered, false);
        });
    }

private:
    std::shared_ptr<Search> live() const {
        auto now = search.lock();
        return now && !now->over ? now : nullptr;
    }
};

FinderLookup::FinderLookup(std::string bundle, std::shared_ptr<Owner> owner, std::shared_ptr<TRVFinding> finder)
    : bundle_(std::move(bundle)), owner_(std::move(owner)), finder_(std::move(finder)) {
    owner_->lookup = this;
}

std::unique_ptr<FinderLookup> FinderLookup::open(const std::string& bundle, std::string& error) {
    auto owner = std::make_shared<Owner>();
    auto finder = PlugInLoader::loadNamedAs<TRVFinding>(PlugInLoader::searchDirectories(), bundle, owner, error);
    if (!finder) return nullptr;
    return std::unique_ptr<FinderLookup>(new FinderLookup(bundle, std::move(owner), std::move(finder)));
}

FinderLookup::~FinderLookup() { cancel(); }

std::string FinderLookup::name() const { return finder_->name(); }

bool FinderLookup::start(const std::shared_ptr<TRVSong>& song, Clock::duration limit, Listener listener) {
    cancel();
    auto search = std::make_shared<Search>();
    search->listener = std::move(listener);
    search->deadline = Clock::now() + limit;
    Search* const s = search.get();
    search->reach = std::make_unique<SiteReach>([s](const std::string& address, const std::string& reason) {
        if (s->ours()) s->tell("candidate download failed: " + TerminalText::shown(address) + ": " + TerminalText::shown(reason));
    });
    // The plug-in's blocking loads are its candidate downloads.
    search->watch = std::make_unique<LoadWatch>([s](const platform::URLRequest& request) {
        if (s->ours()) s->tell("downloading candidate " + std::to_string(++s->downloads) + ": " +
                               TerminalText::shown(request.url.absoluteString()));
    });
    search->abort = std::make_unique<platform::LoadAbort>([s] { return s->over || Clock::now() > s->deadline; });
    search->timer = std::make_unique<platform::RunLoopTimer>(search->deadline, [this, weak = std::weak_ptr(search)] {
        const auto late = weak.lock();
        if (late && !late->over) answer(late, true);
    });
    search->tell(searchLine(finder_->name(), *song));
    search_ = search;
    owner_->search = search;
    if (finder_->find(song)) return true;
    search_.reset();
    owner_->search.reset();
    return false;
}

void FinderLookup::cancel() {
    if (!search_) return;
    finder_->cancel();
    search_->over = true;
    owner_->search.reset();
    // Dropped from the loop: a blocking download of the plug-in under way (the cancel came from
    // its progress line) still sees the abort, and no watch goes from inside its own call.
    platform::RunLoop::current()->post([gone = std::move(search_)] {});
}

void FinderLookup::answer(const std::shared_ptr<Search>& search, bool timedOut) {
    if (search != search_) return;
    Answer answer;
    // The downloads end at the deadline, so an answer after it lacks what they would have found.
    if (timedOut || Clock::now() > search->deadline) {
        answer.status = LookupStatus::timedOut;
    } else {
        answer.failure = search->reach->failure();
        answer.status = answer.failure ? LookupStatus::unreachable : LookupStatus::answered;
        answer.lyricsText = std::move(search->lyricsText);
        answer.candidates = std::move(search->candidates);
    }
    auto answered = std::move(search->listener.answered);
    cancel();
    // Answers come from the loop, never from inside a download: the abort can go now, before the
    // listener starts what may load next (the next finder of the lyrics sources).
    search->abort.reset();
    if (answered) answered(std::move(answer));
}

}  // namespace quillo
