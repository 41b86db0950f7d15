#pragma once

#include "lyrics/LrcCheck.h"

#include <ostream>
#include <string>

namespace quillo::cli {

// What `quillo lrc --check` prints of a file: "NAME:LINE: dropped ITEM: why" for each item lost,
// then "NAME: N lines read, M items lost" (or why the text is refused).
class LrcCheckReport {
public:
    static void print(const LrcCheck& check, const std::string& name, std::ostream& out);
};

}  // namespace quillo::cli
