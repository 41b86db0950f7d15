#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class TRVRecommendNode;
class TRVSong;

namespace quillo::cli {

// The chart songs' artworks written out as PNG files.
class ArtworkFiles {
public:
    // "R-PP-TITLE.png" for the song at position PP (from 1) of region R (from 1). The title, its
    // character entities decoded, is made safe for a file name: no "/", "\" or control
    // characters, none that change how the name looks unseen (bidi controls, zero-width
    // characters, line separators), no leading ".", at most maxTitleBytes bytes (cut between
    // characters), "untitled" when nothing is left.
    static std::string fileName(size_t region, size_t position, std::string_view title);

    // The file written for each song that has an artwork.
    using Written = std::map<const TRVSong*, std::filesystem::path>;

    // Makes the directory when missing and checks that files can be made in it, so that a bad
    // DIR is told before any page is read; the reason when it cannot be used.
    static std::optional<std::string> prepare(const std::filesystem::path& directory);

    // Writes the artwork of every song below the root into the prepared directory, each as a new
    // file (whatever had its name, a link too, is replaced, never written through); the files
    // written, or none with the reason in `error`.
    static std::optional<Written> write(const TRVRecommendNode& root, const std::filesystem::path& directory,
                                        std::string& error);

    static constexpr size_t maxTitleBytes = 120;
};

}  // namespace quillo::cli
