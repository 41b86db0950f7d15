/*
 * Reads property values from bus messages into PlayerProperties. Whole dictionaries and single
 * values both go through readProperty, so the same limits and checks hold for either, and Metadata
 * opens a nested dictionary for readMetadataEntry. A field left empty means that the message did
 * not carry it or that its value was unusable, and MprisPlayer then keeps what it has.
 */
#include "player/PlayerProperties.h"

#include "player/BusVariant.h"

#include <cmath>
#include <string>

namespace quillo::player {
namespace {

using Overlong = BusVariant::Overlong;
using P = PlayerProperties;

std::optional<double> seconds(std::optional<int64_t> microseconds) {
    if (!microseconds) return std::nullopt;
    return static_cast<double>(*microseconds) / 1e6;
}

// Names too long are cut, as their beginning still serves, but a url or track id is dropped, since
// a part of it would mean something else.
void readMetadataEntry(std::string_view key, BusVariant& value, PlayerTrack& track) {
    if (key == "xesam:title") {
        track.title = value.text(P::maximumNameBytes, Overlong::cut).value_or("");
    } else if (key == "xesam:artist") {
        track.artists = value.texts(P::maximumNameBytes, P::maximumArtists).value_or(std::vector<std::string>{});
    } else if (key == "xesam:album") {
        track.album = value.text(P::maximumNameBytes, Overlong::cut).value_or("");
    } else if (key == "xesam:url") {
        track.url = value.text(P::maximumUrlBytes, Overlong::drop).value_or("");
    } else if (key == "mpris:trackid") {
        track.trackId = value.text(P::maximumTrackIdBytes, Overlong::drop).value_or("");
    } else if (key == "mpris:length") {
        auto length = seconds(value.integer());
        // A length of 0 or less counts as unknown, so the clock does not hold the position at the
        // start.
        track.length = length && *length > 0 ? length : std::nullopt;
    } else if (key == "xesam:asText") {
        // Stays optional, unlike the other texts, so that a missing text differs from an empty
        // one.
        track.asText = value.text(P::maximumAsTextBytes, Overlong::drop);
    } else {
        // An entry of no interest must still be passed over for the reading to reach the next one.
        value.skip();
    }
}

void readProperty(std::string_view name, BusVariant& value, PlayerProperties& properties) {
    if (name == "PlaybackStatus") {
        auto text = value.text(P::maximumNameBytes, Overlong::drop);
        // An unknown word leaves the status empty, so the player keeps its former one.
        properties.status = text ? playbackStatusNamed(*text) : std::nullopt;
    } else if (name == "Rate") {
        auto rate = value.number();
        properties.rate = rate && std::isfinite(*rate) && *rate > 0 ? rate : std::nullopt;
    } else if (name == "Position") {
        properties.position = seconds(value.integer());
    } else if (name == "Metadata") {
        // Starts blank, so a key absent from this message does not keep the value of an earlier
        // track.
        PlayerTrack track;
        if (value.dictionary([&](std::string_view key, BusVariant& entry) { readMetadataEntry(key, entry, track); }))
            properties.metadata = std::move(track);
    } else {
        value.skip();
    }
}

}  // namespace

std::optional<PlayerProperties> PlayerProperties::readDictionary(sd_bus_message* message) {
    PlayerProperties properties;
    // When the dictionary cannot be read, the properties gathered so far are dropped with it.
    if (!readBusDictionary(message, [&](std::string_view key, BusVariant& value) { readProperty(key, value, properties); }))
        return std::nullopt;
    return properties;
}

std::optional<PlayerProperties> PlayerProperties::readValue(sd_bus_message* message, std::string_view name) {
    PlayerProperties properties;
    BusVariant value(message);
    readProperty(name, value, properties);
    // Checked after the reading, as an empty field alone does not tell an unusable value from a
    // broken message.
    if (value.broken()) return std::nullopt;
    return properties;
}

}  // namespace quillo::player
