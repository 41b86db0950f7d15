/*
 * Reads the user's list of lyrics sources from the settings, falling back to the standard order
 * when the list does not parse, and writes such lists as text.
 */
#include "lyrics/sources/SourceOrder.h"

#include "lyrics/sources/LyricsChain.h"
#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"

#include <iostream>

namespace quillo::lyrics {

std::vector<std::string> SourceOrder::configured() {
    const platform::Setting& setting = settings::lyricsSources;
    const std::string list = platform::UserDefaults::standard().string(std::string(setting.key))
                                 .value_or(std::string(setting.fallback));
    std::string error;
    if (auto names = LyricsChain::parseSourceNames(list, error)) return *names;
    // Static, so a setting read again and again is complained of once, while the fallback is given
    // each time.
    static bool told = false;
    if (!told) std::cerr << "quillo: setting " << setting.key << ": " << error << "; the standard order is asked\n";
    told = true;
    return LyricsChain::sourceNames();
}

std::string SourceOrder::text(const std::vector<std::string>& names) {
    std::string list;
    // The comma goes before each name but the first: "file" and "cache" give "file,cache".
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    return list;
}

bool SourceOrder::isFinder(std::string_view name) { return name == "lrclib" || name == "mercury"; }

}  // namespace quillo::lyrics
