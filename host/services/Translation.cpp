#include "services/Translation.h"

#include "platform/bundle/Bundle.h"
#include "platform/bundle/MessageCatalog.h"
#include "services/ProgramTree.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The languages the host speaks besides English, and the names of their catalogs' folders.
struct Language {
    std::string_view id;
    std::string_view folder;
};
constexpr Language kLanguages[] = {{"ja", "ja"}, {"zh-Hans", "zh_CN"}, {"zh-Hant", "zh_TW"}};

// The catalog of the folder: share/locale of the program's tree (the build tree's, or the
// installed tree's), else below the configured install prefix; none when neither has one.
std::optional<platform::MessageCatalog> catalogIn(std::string_view folder) {
    std::vector<fs::path> locales;
    if (const fs::path tree = ProgramTree::root(); !tree.empty()) locales.push_back(tree / "share" / "locale");
    locales.emplace_back(QUILLO_INSTALL_LOCALE_DIR);
    for (const fs::path& locale : locales) {
        std::string unread;  // a catalog that cannot be read leaves the text English
        auto catalog = platform::MessageCatalog::read(locale / folder / "LC_MESSAGES" / "quillo.mo", unread);
        if (catalog) return catalog;
    }
    return std::nullopt;
}

// The catalog of the user's language as the settings are now, read once a language.
const platform::MessageCatalog* userCatalog() {
    static std::mutex mutex;
    static auto* catalogs = new std::map<std::string_view, std::optional<platform::MessageCatalog>>;
    std::vector<std::string> spoken = {"en"};
    for (const Language& language : kLanguages) spoken.emplace_back(language.id);
    const std::string chosen = platform::Bundle::localizationForPreferences(spoken, platform::Bundle::preferredLanguages());
    for (const Language& language : kLanguages) {
        if (language.id != chosen) continue;
        std::lock_guard lock(mutex);
        auto found = catalogs->find(language.id);
        if (found == catalogs->end()) found = catalogs->emplace(language.id, catalogIn(language.folder)).first;
        return found->second ? &*found->second : nullptr;
    }
    return nullptr;
}

}  // namespace

std::string tr(std::string_view source) {
    const platform::MessageCatalog* catalog = userCatalog();
    const std::string* translated = catalog ? catalog->find(source) : nullptr;
    return translated ? *translated : std::string(source);
}

std::string tr(std::string_view source, std::initializer_list<std::string_view> values) {
    std::string text = tr(source);
    std::size_t from = 0;
    for (const std::string_view value : values) {
        const std::size_t at = text.find("{}", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace quillo
