/*
 * Stores values under string keys and reads numbers back in either numeric form. A value keeps the
 * type it was set with; the conversion happens on reading, and the type asked for is tried first.
 */
#include "trv/TRVPropertyDictionary.h"

#include <cmath>
#include <limits>

TRVPropertyDictionary::TRVPropertyDictionary(
    std::initializer_list<std::pair<const std::string, TRVPropertyValue>> entries)
    : entries_(entries) {}

void TRVPropertyDictionary::set(std::string key, TRVPropertyValue value) {
    entries_.insert_or_assign(std::move(key), std::move(value));
}

void TRVPropertyDictionary::remove(std::string_view key) {
    auto found = entries_.find(key);
    if (found != entries_.end()) entries_.erase(found);
}

std::optional<double> TRVPropertyDictionary::number(std::string_view key) const {
    if (auto value = get<double>(key)) return value;
    if (auto value = get<int64_t>(key)) return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<int64_t> TRVPropertyDictionary::integer(std::string_view key) const {
    if (auto value = get<int64_t>(key)) return value;
    auto value = get<double>(key);
    if (!value) return std::nullopt;
    // Converting an out-of-range double is undefined, so clamp first.
    if (std::isnan(*value)) return 0;
    // -2^63 is exact as a double, but 2^63 - 1 is not and would round up to 2^63, so the upper
    // test is >= against that.
    constexpr double lowest = static_cast<double>(std::numeric_limits<int64_t>::min());
    constexpr double beyond = -lowest;  // 2^63, the first value above int64_t's range
    if (*value <= lowest) return std::numeric_limits<int64_t>::min();
    if (*value >= beyond) return std::numeric_limits<int64_t>::max();
    // Drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2.
    return static_cast<int64_t>(*value);
}
