#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// A made-up but realistic LRC text of the given number of lines: header tags with an offset
// tag, then timed lines in time order: mostly one tag a line, some tag runs of 2 to 4 tags (a
// chorus sung again later), some blank lines, lyric text in Chinese or Latin script. The same
// seed gives the same text.
enum class Script {
    mixed,    // each line Chinese or Latin at random
    latin,    // every line in Latin letters
    chinese,  // every line in Chinese
};
std::string generateLrc(size_t lines, uint32_t seed = 1, Script script = Script::mixed);

}  // namespace bench
