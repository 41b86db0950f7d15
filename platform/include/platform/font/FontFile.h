#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The installed font file that fontconfig picks for a family.
struct FontFile {
    // fontconfig's best scalable match for the family (its default font for an empty family, the
    // closest installed one for a family that is not installed); none only when fontconfig
    // has no font at all.
    static std::optional<FontFile> match(std::string_view family);

    std::string path;
    int index = 0;       // the face within a collection (.ttc)
    std::string family;  // the family that was found
};

}  // namespace platform
