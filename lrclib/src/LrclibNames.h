#pragma once

#include <string>
#include <string_view>

// The names a client compares: letter case folded, accents removed, punctuation made spaces,
// runs of spaces made one, the ends trimmed ("Café  Déjà-Vu!" and "cafe deja vu" are equal).
class LrclibNames {
public:
    static std::string normalise(std::string_view text);
    static bool equal(std::string_view a, std::string_view b) { return normalise(a) == normalise(b); }
};
