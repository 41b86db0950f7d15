#pragma once

#include <string>
#include <vector>

// The names a lookup tries once the names as the player gives them found nothing, in order,
// each different from the names and from the variants before it:
//   1. featured artists taken out of the title and the artist ("feat.", "ft.", "featuring",
//      and "with" in brackets);
//   2. then a trailing bracketed or dashed part taken off the title ("(Live)", "[Remastered 2011]",
//      " - 2011 Remaster");
//   3. then the title cut at its first ":".
// A variant whose title or artist would be empty is left out.
class LrclibVariants {
public:
    struct Names {
        std::string title, artist;
        bool operator==(const Names&) const = default;
    };
    static std::vector<Names> of(const Names& names);

    static std::string withoutFeatured(const std::string& text);
    static std::string withoutTrailingPart(const std::string& title);
    static std::string cutAtColon(const std::string& title);
};
