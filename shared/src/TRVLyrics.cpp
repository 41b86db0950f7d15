#include "trv/TRVLyrics.h"

#include "platform/log/SystemLog.h"
#include "platform/text/CJK.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

template <typename T>
T locked(std::mutex& mutex, const T& field) {
    std::lock_guard lock(mutex);
    return field;
}

// Stores the value and lets the old one go after the lock is released.
template <typename T>
void store(std::mutex& mutex, T& field, T value) {
    std::lock_guard lock(mutex);
    std::swap(field, value);
}

// A time that is no number (set from outside) counts as later than all, so that the sort's order
// stays a strict weak one.
bool earlier(platform::ClockPoint a, platform::ClockPoint b) {
    if (std::isnan(a.seconds())) return false;
    return std::isnan(b.seconds()) || a < b;
}

bool isSortedByTime(const TRVLyricsTupleList& tuples) {
    for (size_t at = 1; at < tuples.size(); ++at) {
        if (earlier(tuples[at]->time(), tuples[at - 1]->time())) return false;
    }
    return true;
}

// A line's time with its index, which breaks ties as a stable sort would.
struct Key {
    platform::ClockPoint time;
    size_t index;
    bool operator<(const Key& other) const {
        return earlier(time, other.time) || (!earlier(other.time, time) && index < other.index);
    }
};

// Sorts the keys. Lines come mostly in time order (a tag run puts its later times among earlier
// lines), so the keys no later than every key after them, which are in order already, stay;
// only the others are sorted, and then merged in from the back.
void sortKeys(std::vector<Key>& keys) {
    std::vector<bool> inOrder(keys.size());
    std::optional<Key> least;  // of the keys after the one looked at
    for (size_t at = keys.size(); at-- > 0;) {
        inOrder[at] = !least || !(*least < keys[at]);
        if (inOrder[at]) least = keys[at];
    }
    std::vector<Key> others;
    size_t kept = 0;
    for (size_t at = 0; at < keys.size(); ++at) {
        if (inOrder[at]) {
            keys[kept++] = keys[at];
        } else {
            others.push_back(keys[at]);
        }
    }
    std::sort(others.begin(), others.end());
    for (size_t out = keys.size(), other = others.size(); other > 0;) {
        const bool keptLast = kept > 0 && others[other - 1] < keys[kept - 1];
        keys[--out] = keptLast ? keys[--kept] : others[--other];
    }
}

// Sorts by time; lines with equal times keep their order. Each time is read once and the keys
// sorted; the lines are then moved into place along the permutation's cycles.
void sortByTime(TRVLyricsTupleList& tuples) {
    if (isSortedByTime(tuples)) return;  // as read from most texts: no room for the times
    std::vector<Key> order;
    order.reserve(tuples.size());
    for (size_t index = 0; index < tuples.size(); ++index) order.push_back({tuples[index]->time(), index});
    sortKeys(order);
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start].index == start) continue;
        auto held = std::move(tuples[start]);
        size_t at = start;
        while (order[at].index != start) {
            const size_t from = order[at].index;
            tuples[at] = std::move(tuples[from]);
            order[at].index = at;
            at = from;
        }
        tuples[at] = std::move(held);
        order[at].index = at;
    }
}

size_t utf16Length(std::string_view text) {
    size_t length = 0;
    platform::forEachCodePoint(text, [&](char32_t c, size_t, size_t) { length += c > 0xFFFF ? 2 : 1; });
    return length;
}

}  // namespace

TRVLyrics::TRVLyrics() : formatter_(platform::ClockFormatter::Format::MinutesSecondsFraction) {}

std::shared_ptr<TRVLyrics> TRVLyrics::lyrics() { return std::make_shared<TRVLyrics>(); }

const std::vector<std::string>& TRVLyrics::states() {
    static const std::vector<std::string> keys = {
        "lyrics.statue.ok",
        "lyrics.statue.useless",
        "lyrics.statue.invalid",
        "lyrics.statue.retriving",
        "lyrics.statue.retrieve.failed",
        "lyrics.statue.invalid.time.format",
        "lyrics.statue.invalid.time.format",
        "lyrics.statue.unknown",
    };
    return keys;
}

std::string TRVLyrics::describeState(int32_t state) {
    const auto& keys = states();
    if (state < 0 || static_cast<size_t>(state) >= keys.size()) return keys[TRV_LYRICS_STATE_UNKNOWN];
    return keys[static_cast<size_t>(state)];
}

std::string TRVLyrics::describeState() const { return describeState(state()); }

bool TRVLyrics::isWritableOffset(double seconds) {
    return std::fabs(std::nearbyint(seconds * 1000.0)) <= TRV_LYRICS_OFFSET_MAXIMUM_MILLISECONDS;
}

std::shared_ptr<TRVLyrics> TRVLyrics::copy() const {
    auto copy = lyrics();
    store(copy->mutex_, copy->absoluteString_, text());  // the stored text never changes: share it
    copy->setTuples(tuples());
    copy->setNoSpaceTuples(noSpaceTuples());
    copy->setUrl(url());
    copy->setIsIntact(isIntact());
    copy->setNeedsSpaces(needsSpaces());
    copy->setState(state());
    copy->setOffset(offset());
    copy->setDuration(duration());
    return copy;
}

TRVLyrics::Text TRVLyrics::text() const { return locked(mutex_, absoluteString_); }

std::optional<std::string> TRVLyrics::absoluteString() const {
    const Text text = this->text();
    if (!text) return std::nullopt;
    return *text;
}

void TRVLyrics::setAbsoluteString(std::optional<std::string> text) {
    Text stored = text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
    store(mutex_, absoluteString_, std::move(stored));
}

std::optional<platform::URL> TRVLyrics::url() const { return locked(mutex_, url_); }

void TRVLyrics::setUrl(std::optional<platform::URL> url) { store(mutex_, url_, std::move(url)); }

TRVLyricsTupleList TRVLyrics::tuples() const {
    std::lock_guard lock(mutex_);
    return needsSpaces_ ? tuples_ : noSpaceTuples_;
}

void TRVLyrics::forEachTuple(const std::function<void(const TRVLyricsTuple&)>& visit) const {
    std::lock_guard lock(mutex_);
    for (const auto& tuple : needsSpaces_ ? tuples_ : noSpaceTuples_) visit(*tuple);
}

TRVLyricsTupleList TRVLyrics::allTuples() const { return locked(mutex_, tuples_); }

void TRVLyrics::setTuples(TRVLyricsTupleList tuples) { store(mutex_, tuples_, std::move(tuples)); }

TRVLyricsTupleList TRVLyrics::noSpaceTuples() const { return locked(mutex_, noSpaceTuples_); }

void TRVLyrics::setNoSpaceTuples(TRVLyricsTupleList tuples) { store(mutex_, noSpaceTuples_, std::move(tuples)); }

void TRVLyrics::prepareNoSpaceTuples() {
    TRVLyricsTupleList noSpace{TRVLyricsTuple::zeroTuple()};
    {
        std::lock_guard lock(mutex_);
        noSpace.reserve(tuples_.size() + 1);
        for (const auto& tuple : tuples_) {
            if (!tuple->isBlank()) noSpace.push_back(tuple);
        }
    }
    setNoSpaceTuples(std::move(noSpace));
}

void TRVLyrics::addTuplesAndResort(const TRVLyricsTupleList& tuples) { addAndResort(tuples); }

void TRVLyrics::addAndResort(TRVLyricsTupleList tuples) {
    if (tuples.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (tuples_.empty()) {
            tuples_.swap(tuples);
        } else {
            tuples_.insert(tuples_.end(), tuples.begin(), tuples.end());
        }
        sortByTime(tuples_);
    }
    setState(TRV_LYRICS_STATE_OKAY);
    prepareNoSpaceTuples();
}

void TRVLyrics::describe() const {
    platform::SystemLog::write("[Lyrics.isIntact] " + std::to_string(isIntact() ? 1 : 0));
    if (const auto address = url()) platform::SystemLog::write("[Lyrics.url] " + address->absoluteString());
    if (const Text text = this->text()) {
        platform::SystemLog::write("[Lyrics.absoluteString.length] " + std::to_string(utf16Length(*text)));
    }
    platform::SystemLog::write("[Lyrics.tuples.count] " + std::to_string(allTuples().size()));
}
