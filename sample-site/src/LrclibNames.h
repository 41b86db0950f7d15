#pragma once

#include <string>
#include <string_view>

namespace sample_site {

// How the open lyrics database compares names: accents removed, lower case, apostrophes
// dropped, other punctuation made spaces, runs of spaces made one and the ends trimmed.
// "feat." and "(Live)" stay: taking them off is the client's work.
class LrclibNames {
public:
    static std::string normalise(std::string_view text);
};

}  // namespace sample_site
