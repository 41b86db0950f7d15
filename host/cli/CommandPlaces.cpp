/*
 * Holds the commands in one constant table, which the listing, the lookup by name and the summary
 * lookup read. The pointers and spans handed out refer to that table itself, so they stay valid
 * for the whole run and the caller never frees them.
 */
#include "cli/CommandPlaces.h"

#include "services/Translation.h"

#include <algorithm>
#include <stdexcept>

namespace quillo::cli {
namespace {

// A place with an empty program must not reach CommandProgram::run, which would join the empty
// name to the folder and try to run the folder itself.
constexpr CommandPlaces::Place places[] = {
    {"lrc", N_("Parse LRC lyrics files and print their timed lines"), ""},
    {"plugins", N_("List the plug-in bundles found, in the user's language"), "quillo-plugins"},
    {"find", N_("Find a song's lyrics in LRCLIB or on the lyrics site (Mercury)"), "quillo-plugins"},
    {"follow", N_("Show the lyrics of what the music player plays, in time"), "quillo-follow"},
    {"charts", N_("Read the top-song charts of four regions (Vista)"), "quillo-plugins"},
    {"url", N_("Find the playable address of a chart song (Vista)"), "quillo-plugins"},
    {"demo", N_("Run the plug-ins against the offline sample site, started in this process on a free loopback port"),
     "quillo-demo"},
    {"window", N_("Show the lyrics in a desktop window (GTK)"), "quillo-window"},
    {"publish", N_("Share LRC lyrics with LRCLIB, the open lyrics database"), "quillo-plugins"},
    {"fetch", N_("Find and keep lyrics for every track of a music folder, as .lrc files beside them"), "quillo-fetch"},
};

}  // namespace

std::span<const CommandPlaces::Place> CommandPlaces::all() { return places; }

const CommandPlaces::Place* CommandPlaces::named(const std::optional<std::string>& word) {
    if (!word) return nullptr;
    // The match is exact, case included: "LRC" finds nothing. Iterators of an array are plain
    // pointers, so a hit is returned as it is and only the end has to become null.
    const auto found = std::find_if(std::begin(places), std::end(places), [&](const Place& place) { return place.name == *word; });
    return found == std::end(places) ? nullptr : found;
}

std::string CommandPlaces::summary(std::string_view name) {
    const Place* place = named(std::string(name));
    // An unlisted name is a mistake in the program, not in the command line, hence an exception
    // instead of a null result.
    if (place == nullptr) throw std::logic_error("command not listed: " + std::string(name));
    return std::string(place->summary);
}

}  // namespace quillo::cli
