/*
 * Runs one lookup at a time over a list of sources. start cancels the lookup before it, makes a
 * Pending and hands it to askFrom, which asks the next source; the reply reaches heard, which
 * finishes or calls askFrom again, as nested calls when sources answer at once. pending_ marks the
 * current lookup, and a reply counts only while its Pending is that one. A single table of
 * standard sources serves the list of names, the parsing of a user's list and the making of the
 * sources.
 */
#include "lyrics/sources/LyricsChain.h"

#include "lyrics/sources/BesideFileSource.h"
#include "lyrics/sources/CacheSource.h"
#include "lyrics/sources/PlayerTextSource.h"
#include "lyrics/sources/SavedOffset.h"
#include "lyrics/sources/SiteSource.h"
#include "lyrics/sources/TagSource.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace quillo::lyrics {
namespace {

using Settings = LyricsChain::Settings;

// A row of the table. make builds a new object on each call, so chains do not share sources.
struct StandardSource {
    std::string_view name;
    std::function<std::unique_ptr<LyricsSource>(const Settings&)> make;
};

std::unique_ptr<LyricsSource> finder(const Settings& s, std::string name, std::string bundle) {
    // Both finders are a SiteSource, told apart by name and bundle, and work on the same cache
    // folder.
    auto source = std::make_unique<SiteSource>(std::move(name), std::move(bundle), LyricsCache(s.cacheDirectory),
                                               s.siteTimeout, s.siteProgress);
    if (s.askAfterMiss) source->askAfterMiss();
    return source;
}

// The sources in the order they are asked: the track's own lyrics before any found elsewhere,
// the open database before the lyrics site.
const std::array<StandardSource, 6>& standardSources() {
    static const std::array<StandardSource, 6> sources = {{
        {"player", [](const Settings&) { return std::make_unique<PlayerTextSource>(); }},
        {"file", [](const Settings&) { return std::make_unique<BesideFileSource>(); }},
        {"tags", [](const Settings&) { return std::make_unique<TagSource>(); }},
        {"cache", [](const Settings& s) { return std::make_unique<CacheSource>(LyricsCache(s.cacheDirectory)); }},
        {"lrclib", [](const Settings& s) { return finder(s, "lrclib", "LRCLIB"); }},
        {"mercury", [](const Settings& s) { return finder(s, "mercury", "Mercury"); }},
    }};
    return sources;
}

// The name the site source had before each finder was a source of its own: both of them.
constexpr std::string_view kBothFinders = "site";

bool isKnown(std::string_view name) {
    const auto& sources = standardSources();
    return std::any_of(sources.begin(), sources.end(), [name](const auto& source) { return source.name == name; });
}

}  // namespace

std::vector<std::string> LyricsChain::sourceNames() {
    std::vector<std::string> names;
    for (const auto& source : standardSources()) names.emplace_back(source.name);
    return names;
}

std::optional<std::vector<std::string>> LyricsChain::parseSourceNames(std::string_view list, std::string& error) {
    std::vector<std::string> given;
    size_t at = 0;
    // The bound is <= so that an empty list or a trailing comma yields an empty name, which
    // isKnown refuses. For "file,cache" (10 characters) `at` goes 0, 5, 11 and the loop ends.
    while (at <= list.size()) {
        const size_t end = std::min(list.find(',', at), list.size());
        const std::string_view name = list.substr(at, end - at);
        if (name == kBothFinders) {
            given.insert(given.end(), {"lrclib", "mercury"});
            at = end + 1;
            continue;
        }
        if (!isKnown(name)) {
            error = "unknown lyrics source \"" + std::string(name) + "\" (the sources:";
            for (const auto& known : sourceNames()) error += " " + known;
            error += ")";
            return std::nullopt;
        }
        given.emplace_back(name);
        at = end + 1;
    }
    // Repeats are dropped after "site" is expanded, and the first place counts: "mercury,site"
    // becomes mercury, lrclib.
    std::vector<std::string> ordered;
    for (auto& name : given) {
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(std::move(name));
    }
    return ordered;
}

LyricsChain::LyricsChain(const std::vector<std::string>& names, const Settings& settings)
    : settings_(settings), savedOffsets_(LyricsCache(settings.cacheDirectory)) {
    useStandard(names);
}

// Replaces the list that a Pending's next indexes, so it must not run during a lookup. A name that
// is not in the table is passed over silently; parseSourceNames is where it gets reported.
void LyricsChain::useStandard(const std::vector<std::string>& names) {
    sources_.clear();
    for (const auto& name : names) {
        const auto& sources = standardSources();
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.name == name; });
        if (source != sources.end()) sources_.push_back(source->make(*settings_));
    }
}

void LyricsChain::choose(const std::vector<std::string>& names) {
    // Only stored here, because the lookup under way still needs its sources; start applies it. A
    // later choice before then replaces this one.
    if (settings_) chosen_ = names;
}

LyricsChain::LyricsChain(std::vector<std::unique_ptr<LyricsSource>> sources) : sources_(std::move(sources)) {}

std::vector<std::string> LyricsChain::names() const {
    std::vector<std::string> names;
    for (const auto& source : sources_) names.emplace_back(source->name());
    return names;
}

// One lookup from lookUp() to its answer: the track, what the sources said, the next to ask.
struct LyricsChain::Pending {
    TrackInfo track;
    LyricsLookup lookup;
    // Index of the source to ask next, so the one asked last is at next - 1.
    size_t next = 0;
    Answer answer;
    Meanwhile meanwhile;
    std::optional<FoundLyrics> held;  // the first untimed lyrics, given unless timed ones come
};

void LyricsChain::lookUp(const TrackInfo& track, Answer answer, Meanwhile meanwhile) {
    start(track, false, std::move(answer), std::move(meanwhile));
}

void LyricsChain::lookUpCandidates(const TrackInfo& track, Answer answer) {
    start(track, true, std::move(answer), nullptr);
}

void LyricsChain::forget(const TrackInfo& track) {
    for (const auto& source : sources_) source->forget(track);
}

void LyricsChain::start(const TrackInfo& track, bool forCandidates, Answer answer, Meanwhile meanwhile) {
    // cancel comes first: it finds the source to stop by its index in sources_, which useStandard
    // then clears. The exchange empties chosen_, so a choice is applied once and later lookups
    // keep the same source objects.
    cancel();
    if (chosen_) useStandard(*std::exchange(chosen_, std::nullopt));
    pending_ = std::make_shared<Pending>(Pending{track, {}, 0, std::move(answer), std::move(meanwhile), std::nullopt});
    pending_->lookup.forCandidates = forCandidates;
    askFrom(pending_);
}

void LyricsChain::cancel() {
    if (!pending_) return;
    // next is 0 until a source has been asked, and then there is none to stop.
    if (pending_->next > 0) sources_[pending_->next - 1]->cancel();
    pending_.reset();
}

// Takes the pointer by value, since finish and cancel reset pending_ while this call may still use
// the lookup.
void LyricsChain::askFrom(std::shared_ptr<Pending> pending) {
    const bool forCandidates = pending->lookup.forCandidates;
    while (pending->next < sources_.size() && forCandidates && !sources_[pending->next]->findsCandidates()) ++pending->next;
    if (pending->next == sources_.size()) return finish(pending);
    // next moves on before the call, because a source may answer inside lookUp, and the nested
    // askFrom must then begin with the source after it.
    LyricsSource& source = *sources_[pending->next++];
    // Watched by a weak reference (see Liveness): a source told of a cancel gives no answer, and
    // one that answers after all finds the lookup gone.
    source.lookUp(pending->track, pending->lookup, [this, weak = std::weak_ptr(pending)](std::optional<FoundLyrics> found) {
        // The lock is tried before pending_ is read, so a reply that comes after the chain and its
        // lookup are gone does not touch `this`.
        const auto answered = weak.lock();
        if (answered && answered == pending_) heard(answered, std::move(found));
    });
}

void LyricsChain::heard(const std::shared_ptr<Pending>& pending, std::optional<FoundLyrics> found) {
    // Candidates gather in the lookup itself, so what the source found is dropped and the next one
    // is asked whatever the reply.
    if (pending->lookup.forCandidates) return askFrom(pending);
    if (found && !found->isFinal()) {
        if (!pending->held) hold(*pending, std::move(*found));
        // The owner told of them may have cancelled the lookup, or started another.
        if (pending != pending_) return;
        return askFrom(pending);
    }
    // What gets here is timed lyrics, the word that the track is instrumental, or nothing; only
    // nothing lets the asking go on.
    pending->lookup.found = std::move(found);
    if (pending->lookup.found) return finish(pending);
    askFrom(pending);
}

void LyricsChain::hold(Pending& pending, FoundLyrics found) {
    pending.held = std::move(found);
    if (!pending.meanwhile) return;
    // The saved offset is taken into a copy for the owner. The held lyrics stay as the source gave
    // them, and finish takes the offset into them if they become the answer.
    FoundLyrics shown = *pending.held;
    if (savedOffsets_) SavedOffset::take(shown, *savedOffsets_, pending.track);
    pending.meanwhile(std::move(shown));
}

void LyricsChain::finish(std::shared_ptr<Pending> pending) {
    // With plain text held from the tags, "instrumental" from lrclib still gives the plain text,
    // while timed lyrics from mercury win over it.
    auto& found = pending->lookup.found;
    // The words an earlier source had stand before a later one's word that there are none.
    if (pending->held && (!found || !found->isTimed())) found = std::move(pending->held);
    if (found && savedOffsets_) SavedOffset::take(*found, *savedOffsets_, pending->track);
    // Reset before the answer is told, so that busy() is already false and the callback can start
    // a new lookup without this one clearing it afterwards.
    pending_.reset();
    pending->answer(std::move(pending->lookup));
}

}  // namespace quillo::lyrics
