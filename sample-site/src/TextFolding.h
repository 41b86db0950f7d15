#pragma once

#include <string>
#include <string_view>

namespace sample_site {

// The form in which the lyrics site compares search keys with its catalogue: traditional
// characters made simplified, compatibility forms unified (full-width letters, ideographic
// spaces), letter case folded, runs of white space made one space, and the ends trimmed.
class TextFolding {
public:
    static std::string fold(std::string_view text);
};

}  // namespace sample_site
