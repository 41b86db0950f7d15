#pragma once

#include "player/PlaybackStatus.h"
#include "player/PlayerTrack.h"

#include <cstddef>
#include <optional>
#include <string_view>

typedef struct sd_bus_message sd_bus_message;

namespace quillo::player {

// The properties of org.mpris.MediaPlayer2.Player that one message carried. What it left out,
// or sent with the wrong type or an impossible value, stays none.
struct PlayerProperties {
    std::optional<PlaybackStatus> status;
    std::optional<double> rate;            // finite, above 0
    std::optional<PlayerTrack> metadata;
    std::optional<double> position;        // seconds

    // Bounds on what a player may send. Names are cut at a character; an address, a track id
    // or lyrics that long are no use cut, so they count as missing.
    static constexpr std::size_t maximumNameBytes = 1024;  // title, album, each artist
    static constexpr std::size_t maximumArtists = 32;
    static constexpr std::size_t maximumTrackIdBytes = 4096;
    static constexpr std::size_t maximumUrlBytes = 16 * 1024;
    static constexpr std::size_t maximumAsTextBytes = 1024 * 1024;

    // Reads the dictionary of properties (a{sv}) at the message's read position, as GetAll
    // replies and PropertiesChanged carries it. None when the message does not hold one.
    static std::optional<PlayerProperties> readDictionary(sd_bus_message* message);
    // Reads the value (a variant) of the property `name`, as a Get reply carries it.
    static std::optional<PlayerProperties> readValue(sd_bus_message* message, std::string_view name);
};

}  // namespace quillo::player
