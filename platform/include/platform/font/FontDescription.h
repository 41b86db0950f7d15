#pragma once

#include <string>
#include <string_view>

namespace platform {

// A font as the settings name it: "Family Size", e.g. "DejaVu Sans 24".
struct FontDescription {
    static constexpr float defaultSize = 24.0f;
    static constexpr float largestSize = 4096.0f;

    // The size is the last word when it is a number, in points; a number that is not positive,
    // not finite or above largestSize gives defaultSize, and so does a text without a number
    // (the whole text is then the family). An empty family stands for the system's default.
    static FontDescription parse(std::string_view text);

    std::string family;
    float size = defaultSize;
};

}  // namespace platform
