#pragma once

#include <string>
#include <string_view>

// What the Mercury plug-in adds to strings. Holds no state; any thread.

// A new text: this one with each of the lyrics site's names (MercurySettings::vendorNames, in
// order) replaced by the warning text of the user's language. A name counts only when the text
// holds it exactly as written; then every occurrence in any letter case is replaced. Each name
// is looked for in the result of the names before it.
std::string watermarkForMercury(std::string_view text);
