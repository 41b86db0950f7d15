#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// A compiled gettext catalog (a .mo file, as msgfmt writes it): the translation of each source
// text. Read here rather than through the C library's gettext, which picks its catalog by the
// POSIX locale (none at all under "C") where the program picks it by the user's AppleLanguages.
class MessageCatalog {
public:
    // Every entry of the file; none, with the reason in `error`, when it cannot be read or is no
    // catalog. Entries with plural forms or a context are left out, as are untranslated ones.
    static std::optional<MessageCatalog> read(const std::filesystem::path& file, std::string& error);

    // The translation of `source`; null when the catalog has none.
    const std::string* find(std::string_view source) const;

private:
    std::unordered_map<std::string, std::string> translations_;
};

}  // namespace platform
