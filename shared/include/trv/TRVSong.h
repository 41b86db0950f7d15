#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/net/URL.h"
#include "trv/TRVPropertyDictionary.h"

// One track as the host and the plug-ins exchange it. Always held by std::shared_ptr. Object
// accessors are atomic (a per-song mutex): a getter returns the stored value whole, a setter
// stores its own copy. The three numbers are atomics without ordering.
class TRVSong {
public:
    // All fields none or 0; use the class operations below.
    TRVSong() = default;
    virtual ~TRVSong() = default;
    TRVSong(const TRVSong&) = delete;
    TRVSong& operator=(const TRVSong&) = delete;

    // A new song, every field none or 0 (no lyrics document either).
    static std::shared_ptr<TRVSong> song();
    // A copy of the song made by copy(); none for none.
    static std::shared_ptr<TRVSong> songWithSong(const std::shared_ptr<const TRVSong>& song);
    // A song titled with the text, or with the empty text when none is given.
    static std::shared_ptr<TRVSong> songWithTitle(std::optional<std::string> title);
    // songWithTitle(title), then artist and album; none leaves its field none.
    static std::shared_ptr<TRVSong> songWithTitle(std::optional<std::string> title, std::optional<std::string> artist,
                                                  std::optional<std::string> album);
    // A song from the host's property dictionary; it always has a lyrics document.
    static std::shared_ptr<TRVSong> songWithProperties(const TRVPropertyDictionary& properties);

    // A new song with copies of every field; the artwork is re-made from its TIFF rendition,
    // the artworks list holds the same images.
    std::shared_ptr<TRVSong> copy() const;

    std::optional<std::string> name() const;
    void setName(std::optional<std::string> name);
    std::optional<TRVLocalizedNames> localizedNames() const;
    void setLocalizedNames(std::optional<TRVLocalizedNames> names);
    std::optional<std::string> artist() const;
    void setArtist(std::optional<std::string> artist);
    std::optional<std::string> album() const;
    void setAlbum(std::optional<std::string> album);
    // The song's own document: changes made through it change the song's.
    std::shared_ptr<TRVLyrics> lyrics() const;
    // Stores a copy of the document (TRVLyrics::copy); the caller's stays its own.
    void setLyrics(const std::shared_ptr<const TRVLyrics>& lyrics);
    std::shared_ptr<const platform::Image> artwork() const;
    void setArtwork(std::shared_ptr<const platform::Image> artwork);
    std::optional<TRVArtworkList> artworks() const;
    void setArtworks(std::optional<TRVArtworkList> artworks);
    // The host's location text, not converted.
    std::optional<std::string> path() const;
    void setPath(std::optional<std::string> path);
    std::optional<platform::URL> url() const;
    void setUrl(std::optional<platform::URL> url);
    std::optional<platform::URL> containedUrl() const;
    void setContainedUrl(std::optional<platform::URL> url);
    std::optional<platform::URL> artistUrl() const;
    void setArtistUrl(std::optional<platform::URL> url);
    std::optional<platform::URL> albumUrl() const;
    void setAlbumUrl(std::optional<platform::URL> url);
    double duration() const { return duration_.load(std::memory_order_relaxed); }
    void setDuration(double duration) { duration_.store(duration, std::memory_order_relaxed); }
    int32_t year() const { return year_.load(std::memory_order_relaxed); }
    void setYear(int32_t year) { year_.store(year, std::memory_order_relaxed); }
    int32_t rating() const { return rating_.load(std::memory_order_relaxed); }
    void setRating(int32_t rating) { rating_.store(rating, std::memory_order_relaxed); }

    // The title for the user's interface language: the localised name under the current
    // country code, else name().
    std::optional<std::string> localizedName() const;
    // Whether the song has an artwork or a non-empty artworks list.
    bool hasArtworks() const;
    // Both titles set and equal once normalised (quillo::uniform).
    bool isNameEqualToSongName(const TRVSong& other) const;
    // Titles and artists all set and equal once normalised.
    bool isEqualToSong(const TRVSong& other) const;
    // The normalised title and artist that isEqualToSong compares; none when either is missing,
    // as such a song equals no other. Lets a caller find equal songs by key.
    std::optional<std::pair<std::string, std::string>> comparisonKey() const;
    // Whether the object is a TRVSong (or derived) for which isEqualToSong holds. Takes a
    // handle to any object; null and other types answer false.
    template <class T>
    bool isEqualTo(const std::shared_ptr<T>& object) const {
        return isEqualToSongObject(asSong(object.get()));
    }
    // Titles and artists all set, and this song's normalised title and artist contain the
    // other's (not symmetric).
    bool isSimilarToSong(const TRVSong& other) const;
    // Whether the text occurs, ignoring case, in the title, artist or album that is strictly
    // longer than it (UTF-16 code units). An empty text answers false.
    bool contains(std::string_view text) const;
    // Writes the set texts and addresses to the system log, then the document's describe().
    void describe() const;

private:
    template <class T>
    static const TRVSong* asSong(T* object) {
        if constexpr (std::is_convertible_v<T*, const TRVSong*>) {
            return object;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const TRVSong*>(object);
        } else {
            return nullptr;
        }
    }
    bool isEqualToSongObject(const TRVSong* other) const { return other && isEqualToSong(*other); }

    mutable std::mutex mutex_;
    std::optional<std::string> name_;
    std::optional<std::string> uniformName_;  // name_ in the form titles are compared in
    std::optional<TRVLocalizedNames> localizedNames_;
    std::optional<std::string> artist_;
    std::optional<std::string> uniformArtist_;
    std::optional<std::string> album_;
    std::shared_ptr<TRVLyrics> lyrics_;
    std::shared_ptr<const platform::Image> artwork_;
    std::optional<TRVArtworkList> artworks_;
    std::optional<std::string> path_;
    std::optional<platform::URL> url_;
    std::optional<platform::URL> containedUrl_;
    std::optional<platform::URL> artistUrl_;
    std::optional<platform::URL> albumUrl_;
    std::atomic<double> duration_{0.0};
    std::atomic<int32_t> year_{0};
    std::atomic<int32_t> rating_{0};
};
