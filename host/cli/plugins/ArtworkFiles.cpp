/*
 * Builds file names from song titles and writes the artworks of a two-level tree, regions over
 * songs, as PNG files. A title is decoded first, then loses its invisible characters, then has its
 * unsafe bytes replaced, and is cut last, so each step sees what the one before it left. The write
 * step expects a directory that the prepare step has already made or checked, and it stops at the
 * first artwork that fails.
 */
#include "cli/plugins/ArtworkFiles.h"

#include "cli/plugins/PageText.h"
#include "platform/file/FileReplace.h"
#include "platform/image/Image.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace quillo::cli {
namespace {

// UTF-8 bytes of the form 10xxxxxx: in "晚" (E6 99 9A) the last two are such bytes, the first is
// not.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The cast matters where char is signed: bytes from 0x80 up would be negative, pass the "< 0x20"
// test and turn every non-ASCII title into underscores.
bool isUnsafe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

// Characters that change how a name looks without being seen: C1 controls, bidi controls
// (which can show "gnp.exe" as "exe.png"), zero-width characters and line separators.
bool isInvisible(UChar32 c) {
    return (c >= 0x80 && c <= 0x9F) || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) || c == 0x200B || c == 0x200C ||
           c == 0x200D || c == 0x2060 || c == 0xFEFF || c == 0x2028 || c == 0x2029;
}

// The title without its invisible characters; a malformed sequence becomes "_".
std::string visible(std::string_view title) {
    std::string shown;
    const auto* bytes = reinterpret_cast<const uint8_t*>(title.data());
    const auto length = static_cast<int32_t>(std::min<size_t>(title.size(), INT32_MAX));
    for (int32_t offset = 0; offset < length;) {
        const int32_t start = offset;
        UChar32 c = 0;
        // U8_NEXT moves offset past the sequence it read and gives a negative c when that is
        // malformed, so start to offset is the character's own bytes.
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) shown += '_';
        if (c >= 0 && !isInvisible(c)) shown.append(title.substr(static_cast<size_t>(start), static_cast<size_t>(offset - start)));
    }
    return shown;
}

std::string safeTitle(std::string_view title) {
    std::string safe;
    for (char c : visible(title)) safe += isUnsafe(c) ? '_' : c;
    // Done after the invisible characters are gone, so that none can stand in front of a dot and
    // keep it. A title of dots alone gives npos here, which erases it all and ends as "untitled".
    safe.erase(0, safe.find_first_not_of('.'));
    // safe[end] is the first byte dropped, so the cut moves back until that byte starts a
    // character. One ASCII letter and 40 three-byte characters make 121 bytes: end goes from 120
    // to 118, which drops the last character whole.
    if (safe.size() > ArtworkFiles::maxTitleBytes) {
        size_t end = ArtworkFiles::maxTitleBytes;
        while (end > 0 && isContinuationByte(safe[end])) --end;
        safe.resize(end);
    }
    return safe.empty() ? "untitled" : safe;
}

}  // namespace

// Region 2, position 7 and "晚风" give "2-07-晚风.png". Decoding comes before the clean-up, so a "/"
// written as a character entity is caught too.
std::string ArtworkFiles::fileName(size_t region, size_t position, std::string_view title) {
    const std::string padding = position < 10 ? "0" : "";
    return std::to_string(region) + "-" + padding + std::to_string(position) + "-" +
           safeTitle(PageText::decoded(title)) + ".png";
}

std::optional<std::string> ArtworkFiles::prepare(const std::filesystem::path& directory) {
    std::error_code status;
    if (std::filesystem::exists(directory, status) && !std::filesystem::is_directory(directory, status)) {
        return directory.string() + " is not a folder";
    }
    std::filesystem::create_directories(directory, status);
    if (status) return "cannot make " + directory.string() + ": " + status.message();
    // A directory that was already there passes create_directories whatever its permissions.
    // Making a file in it needs both write and search permission.
    if (::access(directory.c_str(), W_OK | X_OK) != 0) {
        return "cannot write into " + directory.string() + ": " + std::strerror(errno);
    }
    return std::nullopt;
}

std::optional<ArtworkFiles::Written> ArtworkFiles::write(const TRVRecommendNode& root,
                                                         const std::filesystem::path& directory, std::string& error) {
    Written written;
    size_t region = 0;
    for (const auto& regionNode : *root.children()) {
        ++region;
        size_t position = 0;
        for (const auto& node : *regionNode->children()) {
            const auto song = node->song();
            const auto artwork = song->artwork();
            // Counted before songs without an artwork are skipped, so the number in the name is
            // the song's place in the region: with no artwork for song 2, the files are 01 and 03.
            ++position;
            if (!artwork) continue;
            const std::string name = fileName(region, position, song->name().value_or(""));
            const std::string png = artwork->pngData();
            // A new file renamed into place: a link planted under the name is replaced, not followed.
            const auto problem = png.empty() ? std::optional<std::string>("no PNG form")
                                             : platform::replaceFileIn(directory, name, png);
            // Files written before the failure stay in the directory, but the caller gets no map
            // of them.
            if (problem) {
                error = "cannot write " + (directory / name).string() + ": " + *problem;
                return std::nullopt;
            }
            // The key is the song's bare address, so the map is of use only while the tree is
            // alive.
            written.emplace(song.get(), directory / name);
        }
    }
    return written;
}

}  // namespace quillo::cli
