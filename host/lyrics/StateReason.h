#pragma once

#include <cstdint>
#include <string>

namespace quillo {

// A lyrics state in plain English for people, where the document hands out only its
// localisation key (and states 5 and 6 share one).
class StateReason {
public:
    // E.g. "fewer than nine \"[\" marks, so it is not taken for LRC text".
    static std::string of(int32_t state);
};

}  // namespace quillo
