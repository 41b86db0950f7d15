/*
 * Implements a mutable song record whose getters and setters share one mutex per song. Reads go
 * through locked(), which hands out a copy, and writes go through store() or storeNormalised(),
 * which swap the new value in. Name and artist each have a normalised twin that is replaced
 * together with the text; the equality, similarity and key methods read the twins, while the text
 * search reads the plain texts. The factories and copy() build a fresh song through the setters,
 * so the ownership rules of those setters, such as copying lyrics, hold for them too. Each getter
 * locks on its own, so two getter calls in a row may see different states if another thread writes
 * in between.
 */
#include "trv/TRVSong.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <limits>

#include "platform/image/Image.h"
#include "platform/log/SystemLog.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"
#include "trv/TRVSense.h"
#include "trv/TRVSongKeys.h"

namespace {

// The return value is copied while the guard is still alive, so a concurrent setter cannot change
// the field halfway through the copy. For shared_ptr fields only the pointer is copied: the object
// behind it stays shared with the song.
template <class T>
T locked(std::mutex& mutex, const T& field) {
    std::lock_guard lock(mutex);
    return field;
}

// T is deduced from both the field and the value, so callers must pass exactly the field's type;
// nothing is converted here.
template <class T>
void store(std::mutex& mutex, T& field, T value) {
    // The old value is released outside the lock.
    std::lock_guard lock(mutex);
    // After the swap the parameter holds the old value, and parameters outlive the local guard. A
    // costly destructor therefore does not keep other threads waiting for the mutex.
    std::swap(field, value);
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int32_t clampedInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Texts are normalised once when set: comparisons run for every pair a chart page offers.
void storeNormalised(std::mutex& mutex, std::optional<std::string>& field, std::optional<std::string>& normal,
                     std::optional<std::string> value) {
    // Normalising happens before the lock is taken, so its cost does not block readers.
    std::optional<std::string> normalised;
    if (value) normalised = quillo::uniform(*value);
    // Both swaps sit under one lock, so a reader holding the mutex finds the text and its normal
    // form in step. An absent value clears both.
    std::lock_guard lock(mutex);
    std::swap(field, value);
    std::swap(normal, normalised);
}

// An absent text equals nothing, not even another absent one, so two songs without an artist do
// not match by artist.
bool normalEqual(const std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
    return mine && theirs && *mine == *theirs;
}

// As with equality, a text missing on either side gives false before the two are compared.
bool normalContains(const std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
    return mine && theirs && quillo::contains(*mine, *theirs);
}

// Whether the field is longer than the text in UTF-16 code units and holds it, ignoring case.
bool holdsLonger(const std::optional<std::string>& field, const icu::UnicodeString& text,
                 const icu::UnicodeString& foldedText) {
    // The lengths compared are those before case folding, and equal length is refused: "Hello"
    // does not hold "hello", but "Hello!" does. Folding can lengthen a text, so "strasse" (7
    // units) holds "straße" (6 units, folded to "strasse").
    if (!field) return false;
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(*field);
    if (value.length() <= text.length()) return false;
    return value.foldCase().indexOf(foldedText) >= 0;
}

// An absent text writes no line at all, while an empty one still writes its label with empty
// brackets.
void logText(std::string_view label, const std::optional<std::string>& text) {
    if (text) platform::SystemLog::write(std::string(label) + " [" + *text + "]");
}

void logAddress(std::string_view label, const std::optional<std::string>& text) {
    if (text) platform::SystemLog::write(std::string(label) + " " + *text);
}

// Hands the URL's text to the overload above, so paths and URLs come out in the same form.
void logAddress(std::string_view label, const std::optional<platform::URL>& url) {
    if (url) logAddress(label, url->absoluteString());
}

}  // namespace

std::shared_ptr<TRVSong> TRVSong::song() { return std::make_shared<TRVSong>(); }

// A null song gives null, not an empty song, so callers must check the result.
std::shared_ptr<TRVSong> TRVSong::songWithSong(const std::shared_ptr<const TRVSong>& song) {
    return song ? song->copy() : nullptr;
}

// A missing title becomes an empty name, not an absent one. The song then has a normalised name
// and can match another untitled song, which an absent name would rule out.
std::shared_ptr<TRVSong> TRVSong::songWithTitle(std::optional<std::string> title) {
    auto song = TRVSong::song();
    song->setName(std::move(title).value_or(std::string()));
    return song;
}

std::shared_ptr<TRVSong> TRVSong::songWithTitle(std::optional<std::string> title, std::optional<std::string> artist,
                                                std::optional<std::string> album) {
    auto song = songWithTitle(std::move(title));
    song->setArtist(std::move(artist));
    song->setAlbum(std::move(album));
    return song;
}

// A missing text or URL leaves its field absent, and a missing number becomes 0. Unlike
// songWithTitle, a missing name stays absent here.
std::shared_ptr<TRVSong> TRVSong::songWithProperties(const TRVPropertyDictionary& properties) {
    auto song = TRVSong::song();
    song->setName(properties.get<std::string>(TRV_SONG_KEY_NAME));
    song->setLocalizedNames(properties.get<TRVLocalizedNames>(TRV_SONG_KEY_LOCALIZED_NAMES));
    song->setArtist(properties.get<std::string>(TRV_SONG_KEY_ARTIST));
    song->setAlbum(properties.get<std::string>(TRV_SONG_KEY_ALBUM));
    auto lyrics = properties.get<std::shared_ptr<TRVLyrics>>(TRV_SONG_KEY_LYRICS).value_or(nullptr);
    if (lyrics) {
        song->setLyrics(lyrics);
    } else {
        // Without lyrics in the dictionary the song starts with an empty document instead of null.
        // The new document has no other owner, so it is stored directly, without the copy
        // setLyrics would make.
        store(song->mutex_, song->lyrics_, TRVLyrics::lyrics());
    }
    song->setPath(properties.get<std::string>(TRV_SONG_KEY_PATH));
    song->setUrl(properties.get<platform::URL>(TRV_SONG_KEY_URL));
    song->setContainedUrl(properties.get<platform::URL>(TRV_SONG_KEY_CONTAINED_URL));
    song->setArtistUrl(properties.get<platform::URL>(TRV_SONG_KEY_ARTIST_URL));
    song->setAlbumUrl(properties.get<platform::URL>(TRV_SONG_KEY_ALBUM_URL));
    song->setArtwork(properties.get<std::shared_ptr<const platform::Image>>(TRV_SONG_KEY_ARTWORK).value_or(nullptr));
    song->setArtworks(properties.get<TRVArtworkList>(TRV_SONG_KEY_ARTWORKS));
    song->setDuration(properties.number(TRV_SONG_KEY_DURATION).value_or(0.0));
    // Rating and year are read as wider integers and clamped, so an oversized number ends at the
    // int32 limit and does not wrap round to an unrelated value.
    song->setRating(clampedInt32(properties.integer(TRV_SONG_KEY_RATING).value_or(0)));
    song->setYear(clampedInt32(properties.integer(TRV_SONG_KEY_YEAR).value_or(0)));
    return song;
}

// Each field is read under its own lock, so the copy shows a single moment only if no other thread
// changes the song meanwhile. A new field has to be added here by hand, or copies will lose it.
std::shared_ptr<TRVSong> TRVSong::copy() const {
    auto song = TRVSong::song();
    song->setLocalizedNames(localizedNames());
    song->setName(name());
    song->setArtist(artist());
    song->setAlbum(album());
    song->setPath(path());
    song->setUrl(url());
    song->setContainedUrl(containedUrl());
    song->setArtistUrl(artistUrl());
    song->setAlbumUrl(albumUrl());
    // The getter returns the shared document and the setter copies it, which leaves the two songs
    // with separate lyrics.
    song->setLyrics(lyrics());
    // The copy never shares its artwork: it is re-made from its TIFF rendition.
    if (auto image = artwork()) song->setArtwork(platform::Image::fromData(image->TIFFRepresentation()));
    song->setArtworks(artworks());
    song->setDuration(duration());
    song->setRating(rating());
    song->setYear(year());
    return song;
}

std::optional<std::string> TRVSong::name() const { return locked(mutex_, name_); }
void TRVSong::setName(std::optional<std::string> name) {
    storeNormalised(mutex_, name_, uniformName_, std::move(name));
}

std::optional<TRVLocalizedNames> TRVSong::localizedNames() const { return locked(mutex_, localizedNames_); }
void TRVSong::setLocalizedNames(std::optional<TRVLocalizedNames> names) {
    store(mutex_, localizedNames_, std::move(names));
}

std::optional<std::string> TRVSong::artist() const { return locked(mutex_, artist_); }
void TRVSong::setArtist(std::optional<std::string> artist) {
    storeNormalised(mutex_, artist_, uniformArtist_, std::move(artist));
}

std::optional<std::string> TRVSong::album() const { return locked(mutex_, album_); }
// Album has no normalised twin because neither equality nor similarity looks at it; contains()
// folds it at each call.
void TRVSong::setAlbum(std::optional<std::string> album) { store(mutex_, album_, std::move(album)); }

// Returns the song's own document, so edits made through this pointer show up in the song.
std::shared_ptr<TRVLyrics> TRVSong::lyrics() const { return locked(mutex_, lyrics_); }
// Stores a copy, so later edits to the caller's document do not reach the song. The copy is made
// before store() takes the lock; null clears the field.
void TRVSong::setLyrics(const std::shared_ptr<const TRVLyrics>& lyrics) {
    store(mutex_, lyrics_, lyrics ? lyrics->copy() : nullptr);
}

std::shared_ptr<const platform::Image> TRVSong::artwork() const { return locked(mutex_, artwork_); }
// Images are immutable, so keeping the caller's is as good as a copy.
void TRVSong::setArtwork(std::shared_ptr<const platform::Image> artwork) {
    store(mutex_, artwork_, std::move(artwork));
}

std::optional<TRVArtworkList> TRVSong::artworks() const { return locked(mutex_, artworks_); }
void TRVSong::setArtworks(std::optional<TRVArtworkList> artworks) { store(mutex_, artworks_, std::move(artworks)); }

std::optional<std::string> TRVSong::path() const { return locked(mutex_, path_); }
void TRVSong::setPath(std::optional<std::string> path) { store(mutex_, path_, std::move(path)); }

std::optional<platform::URL> TRVSong::url() const { return locked(mutex_, url_); }
void TRVSong::setUrl(std::optional<platform::URL> url) { store(mutex_, url_, std::move(url)); }

std::optional<platform::URL> TRVSong::containedUrl() const { return locked(mutex_, containedUrl_); }
void TRVSong::setContainedUrl(std::optional<platform::URL> url) { store(mutex_, containedUrl_, std::move(url)); }

std::optional<platform::URL> TRVSong::artistUrl() const { return locked(mutex_, artistUrl_); }
void TRVSong::setArtistUrl(std::optional<platform::URL> url) { store(mutex_, artistUrl_, std::move(url)); }

std::optional<platform::URL> TRVSong::albumUrl() const { return locked(mutex_, albumUrl_); }
void TRVSong::setAlbumUrl(std::optional<platform::URL> url) { store(mutex_, albumUrl_, std::move(url)); }

// Looks up the name for the system's country code and falls back to the plain name if there is no
// table or no entry. The result can still be absent.
std::optional<std::string> TRVSong::localizedName() const {
    const int32_t code = TRVSense::sharedInstance().systemCountryCode();
    if (auto names = localizedNames()) {
        // The lookup runs on a local copy of the table, so the iterator stays valid even if
        // another thread replaces the song's names.
        if (auto found = names->find(code); found != names->end()) return found->second;
    }
    return name();
}

// One lock covers both fields, so the answer fits a single moment. A list that is present but
// empty counts as no artwork.
bool TRVSong::hasArtworks() const {
    std::lock_guard lock(mutex_);
    return artwork_ || (artworks_ && !artworks_->empty());
}

// Each locked() call releases its mutex before the next takes one. Two locks are never held
// together, so a song can be compared with itself, or two songs from both sides at once, without
// deadlock.
bool TRVSong::isNameEqualToSongName(const TRVSong& other) const {
    return normalEqual(locked(mutex_, uniformName_), locked(other.mutex_, other.uniformName_));
}

// Both normalised texts must be present and equal, so a song without an artist is not even equal
// to itself.
bool TRVSong::isEqualToSong(const TRVSong& other) const {
    return isNameEqualToSongName(other) &&
           normalEqual(locked(mutex_, uniformArtist_), locked(other.mutex_, other.uniformArtist_));
}

// Gives the same two texts isEqualToSong compares, so songs with equal keys are equal songs. Where
// a name or artist is missing there is no key, matching the rule that such a song equals nothing.
std::optional<std::pair<std::string, std::string>> TRVSong::comparisonKey() const {
    std::lock_guard lock(mutex_);
    if (!uniformName_ || !uniformArtist_) return std::nullopt;
    return std::pair(*uniformName_, *uniformArtist_);
}

// Name and artist must both pass, so one missing text on either song makes the answer false.
bool TRVSong::isSimilarToSong(const TRVSong& other) const {
    return normalContains(locked(mutex_, uniformName_), locked(other.mutex_, other.uniformName_)) &&
           normalContains(locked(mutex_, uniformArtist_), locked(other.mutex_, other.uniformArtist_));
}

bool TRVSong::contains(std::string_view text) const {
    if (text.empty()) return false;
    const icu::UnicodeString needle = icu::UnicodeString::fromUTF8(text);
    // foldCase() changes its string in place, so a copy is folded and the needle keeps the
    // original length that holdsLonger needs. Folding once here serves all three fields.
    const icu::UnicodeString folded = icu::UnicodeString(needle).foldCase();
    return holdsLonger(name(), needle, folded) || holdsLonger(artist(), needle, folded) ||
           holdsLonger(album(), needle, folded);
}

void TRVSong::describe() const {
    logText("[Song.name]", name());
    logText("[Song.artist]", artist());
    logText("[Song.album]", album());
    logAddress("[Song.path]", path());
    logAddress("[Song.url]", url());
    logAddress("[Song.containedUrl]", containedUrl());
    logAddress("[Song.artistUrl]", artistUrl());
    logAddress("[Song.albumUrl]", albumUrl());
    // The document can be null, for instance on a song made by song() or after setLyrics(nullptr).
    if (auto document = lyrics()) document->describe();
}
