/*
 * Turns JSON answers into records without exceptions. Text that does not parse becomes a discarded
 * value, which is neither object nor array, so broken JSON and JSON of the wrong shape end in the
 * same "none". A single record and the entries of a list go through the same recordFrom, so both
 * follow the same rules on missing fields.
 */
#include "LrclibRecord.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A text that may be null; false when the field holds anything else.
bool readOptionalText(const json& record, const char* key, std::optional<std::string>& out) {
    const auto found = record.find(key);
    // An absent field and a null one both count as read, and out stays empty.
    if (found == record.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

std::optional<LrclibRecord> recordFrom(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id"), track = value.find("trackName"), artist = value.find("artistName");
    const auto duration = value.find("duration"), instrumental = value.find("instrumental");
    // The id and both names are required: an error object, which has no id, gives no record.
    if (id == value.end() || !id->is_number_integer() || track == value.end() || !track->is_string() ||
        artist == value.end() || !artist->is_string()) {
        return std::nullopt;
    }
    LrclibRecord record;
    record.id = id->get<int64_t>();
    record.trackName = track->get<std::string>();
    record.artistName = artist->get<std::string>();
    // A duration or instrumental flag of the wrong type is ignored and leaves the default, 0 or
    // false, whereas an album or lyrics field of the wrong type rejects the record below.
    if (duration != value.end() && duration->is_number()) record.duration = duration->get<double>();
    if (instrumental != value.end() && instrumental->is_boolean()) record.instrumental = instrumental->get<bool>();
    if (!readOptionalText(value, "albumName", record.albumName) ||
        !readOptionalText(value, "plainLyrics", record.plainLyrics) ||
        !readOptionalText(value, "syncedLyrics", record.syncedLyrics)) {
        return std::nullopt;
    }
    return record;
}

json parsed(std::string_view body) { return json::parse(body, nullptr, false); }

}  // namespace

std::optional<LrclibRecord> LrclibRecord::fromGet(std::string_view body) { return recordFrom(parsed(body)); }

std::optional<std::vector<LrclibRecord>> LrclibRecord::fromSearch(std::string_view body) {
    const json value = parsed(body);
    if (!value.is_array()) return std::nullopt;
    std::vector<LrclibRecord> records;
    for (const json& entry : value) {
        auto record = recordFrom(entry);
        // One bad entry rejects the whole answer. An empty array gives an empty list, which
        // callers can tell from none.
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

std::optional<std::string> LrclibRecord::errorMessage(std::string_view body) {
    const json value = parsed(body);
    if (!value.is_object()) return std::nullopt;
    const auto message = value.find("message");
    if (message == value.end() || !message->is_string()) return std::nullopt;
    return message->get<std::string>();
}
