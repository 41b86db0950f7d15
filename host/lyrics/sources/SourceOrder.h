#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo::lyrics {

// Which lyrics sources a run asks and in what order: the setting lyricsSources ("file,cache",
// as --source takes it for one run), by default every source in the standard order.
class SourceOrder {
public:
    // The sources of the setting. One it holds that names no source is said on standard error,
    // once in the run, and the standard order asked instead.
    static std::vector<std::string> configured();
    // The names as the setting and --source write them: "file,cache".
    static std::string text(const std::vector<std::string>& names);
    // Whether the source searches a site (lrclib, mercury), which `find` asks and --no-find skips.
    static bool isFinder(std::string_view name);
};

}  // namespace quillo::lyrics
