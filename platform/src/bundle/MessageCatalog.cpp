/*
 * Loads a gettext catalog into a map from source text to translation and looks texts up in it. The
 * whole file is read first, its magic number settles the byte order, and two parallel tables are
 * then walked entry by entry. Words checks each offset against the file's size, so a damaged file
 * ends in an error, not in a partly filled catalog.
 */
#include "platform/bundle/MessageCatalog.h"

#include "platform/file/FileRead.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kLargestCatalog = 16 * 1024 * 1024;

// The file's words, in the byte order its magic number shows.
struct Words {
    const std::string& bytes;
    bool swapped;

    std::optional<std::uint32_t> at(std::size_t offset) const {
        // The offset is compared first so that the subtraction cannot wrap. In a 20-byte file,
        // offset 16 leaves 4 bytes and is read, while 17 leaves 3 and gives nothing.
        if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + offset, 4);
        return swapped ? __builtin_bswap32(word) : word;
    }

    // The text of table entry `index` (a length and an offset) of the table at `table`.
    std::optional<std::string_view> text(std::uint32_t table, std::uint32_t index) const {
        // Entries take 8 bytes: with the table at 28, entry 2 has its length at 44 and its offset
        // at 48.
        const auto length = at(std::size_t(table) + 8 * std::size_t(index));
        const auto offset = at(std::size_t(table) + 8 * std::size_t(index) + 4);
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset < *length) return std::nullopt;
        return std::string_view(bytes).substr(*offset, *length);
    }
};

}  // namespace

std::optional<MessageCatalog> MessageCatalog::read(const std::filesystem::path& file, std::string& error) {
    const FileRead read = readFile(file.string(), kLargestCatalog, FileKinds::regular);
    if (!read.content) {
        error = read.problem;
        return std::nullopt;
    }
    const std::string* bytes = &read.content->bytes;
    // Stays 0 for a file under 4 bytes, which matches the magic number in neither byte order.
    std::uint32_t magic = 0;
    if (bytes->size() >= 4) std::memcpy(&magic, bytes->data(), 4);
    const Words words{*bytes, magic != kMagic};
    const auto count = words.at(8), sources = words.at(12), translations = words.at(16);
    if ((magic != kMagic && __builtin_bswap32(magic) != kMagic) || !count || !sources || !translations) {
        error = "not a gettext catalog";
        return std::nullopt;
    }
    MessageCatalog catalog;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto source = words.text(*sources, i), translation = words.text(*translations, i);
        if (!source || !translation) {
            error = "a broken gettext catalog";
            return std::nullopt;
        }
        // The header has the empty source; plural forms and contexts hold a NUL or an EOT.
        if (source->empty() || translation->empty() || source->find_first_of(std::string_view("\0\4", 2)) != std::string_view::npos) continue;
        // The views point into the file's bytes, which go away when this method returns.
        catalog.translations_.emplace(*source, *translation);
    }
    return catalog;
}

// Null means there is no translation; otherwise the pointer is into this catalog and must not
// outlive it.
const std::string* MessageCatalog::find(std::string_view source) const {
    const auto found = translations_.find(std::string(source));
    return found == translations_.end() ? nullptr : &found->second;
}

}  // namespace platform
