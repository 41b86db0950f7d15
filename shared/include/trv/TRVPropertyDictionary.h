#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/URL.h"

class TRVLyrics;
namespace platform {
class Image;
}

// A song's titles per country code.
using TRVLocalizedNames = std::map<int32_t, std::string>;
// A list of pictures.
using TRVArtworkList = std::vector<std::shared_ptr<const platform::Image>>;
// One value of a property dictionary.
using TRVPropertyValue = std::variant<std::string, TRVLocalizedNames, platform::URL, std::shared_ptr<TRVLyrics>,
                                      std::shared_ptr<const platform::Image>, TRVArtworkList, double, int64_t>;

// A track as the host describes it: key texts (TRV_SONG_KEY_*) to typed values. An entry whose
// value has another type than the reader asks for counts as absent.
class TRVPropertyDictionary {
public:
    TRVPropertyDictionary() = default;
    TRVPropertyDictionary(std::initializer_list<std::pair<const std::string, TRVPropertyValue>> entries);

    // Stores the value under the key, replacing an earlier entry.
    void set(std::string key, TRVPropertyValue value);
    void remove(std::string_view key);
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    // The entry under the key when it holds a T; none when absent or of another type.
    template <class T>
    std::optional<T> get(std::string_view key) const {
        auto found = entries_.find(key);
        if (found == entries_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&found->second)) return *value;
        return std::nullopt;
    }

    // A numeric entry (double or int64_t) as a floating-point value; none otherwise.
    std::optional<double> number(std::string_view key) const;
    // A numeric entry as an integer: a double is truncated toward zero and clamped to int64_t's
    // range (NaN gives 0); none for other entries.
    std::optional<int64_t> integer(std::string_view key) const;

private:
    std::map<std::string, TRVPropertyValue, std::less<>> entries_;
};
