/*
 * Saves the artwork of a recommendation tree as PNG files, one folder for all regions. prepare()
 * checks or makes that folder and returns a problem as text; write() then walks regions and songs,
 * names each file through fileName() and returns which song went to which path.
 */
#include "cli/ArtworkFiles.h"

#include "cli/PageText.h"
#include "platform/image/Image.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace quillo::cli {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool isUnsafe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

std::string safeTitle(std::string_view title) {
    std::string safe;
    for (char c : title) safe += isUnsafe(c) ? '_' : c;
    // Leading dots would make a hidden file or "..". A title of dots alone becomes empty here and
    // ends as "untitled".
    safe.erase(0, safe.find_first_not_of('.'));
    if (safe.size() > ArtworkFiles::maxTitleBytes) {
        // The cut must not split a UTF-8 character: if the limit falls on its second byte, the end
        // moves back one byte to the lead byte and the whole character is dropped.
        size_t end = ArtworkFiles::maxTitleBytes;
        while (end > 0 && isContinuationByte(safe[end])) --end;
        safe.resize(end);
    }
    return safe.empty() ? "untitled" : safe;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing flushes the stream, so late write errors show in good(). Empty bytes count as a
    // failure, though the file has been created by then.
    return !bytes.empty() && file.good();
}

}  // namespace

// Decoding comes before the title is made safe, because it can bring out a slash. Region 1,
// position 3 and a decoded title "A/B" give "1-03-A_B.png".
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
    // Making a file in a folder needs both write and search permission.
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
            // Counted before the artwork test, so a song without artwork leaves a gap in the
            // numbers and the others keep their place.
            ++position;
            if (!artwork) continue;
            const auto path = directory / fileName(region, position, song->name().value_or(""));
            if (!writeFile(path, artwork->pngData())) {
                // Files written before the failure stay on disk.
                error = "cannot write " + path.string();
                return std::nullopt;
            }
            written.emplace(song.get(), path);
        }
    }
    return written;
}

}  // namespace quillo::cli
