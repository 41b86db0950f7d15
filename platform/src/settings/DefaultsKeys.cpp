#include "DefaultsKeys.h"

#include <string_view>

namespace platform {
namespace {

enum class Kind { Text, Flag, TextList, Languages };

struct KnownKey {
    std::string_view name;
    Kind kind;
};

constexpr KnownKey knownKeys[] = {
    {"AppleLanguages", Kind::Languages},
    {"lyricsFont", Kind::Text},
    {"lyricsIdeoFont", Kind::Text},
    {"senseBirthdayBlessed", Kind::Flag},
    {"senseChineseNewYearBlessed", Kind::Flag},
    {"senseGregorianNewYearBlessed", Kind::Flag},
    {"birthday", Kind::Text},
    {"MercuryURLBase", Kind::Text},
    {"MercuryVendorNames", Kind::TextList},
    {"VistaWebBase", Kind::Text},
    {"VistaImageBase", Kind::Text},
};

bool hasKind(const nlohmann::json& value, Kind kind) {
    switch (kind) {
        case Kind::Text: return value.is_string();
        case Kind::Flag: return value.is_boolean();
        case Kind::TextList:
            if (!value.is_array()) return false;
            for (const auto& entry : value)
                if (!entry.is_string()) return false;
            return true;
        // Only the first language is read; later entries are never looked at.
        case Kind::Languages: return value.is_array() && (value.empty() || value.front().is_string());
    }
    return false;
}

// The value as the message shows it, cut short.
std::string shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

const char* describe(Kind kind) {
    switch (kind) {
        case Kind::Text: return "a string";
        case Kind::Flag: return "true or false";
        case Kind::TextList: return "a list of strings";
        case Kind::Languages: return "a list of language identifiers";
    }
    return "";
}

}  // namespace

std::vector<std::string> removeWrongTypes(nlohmann::json& object) {
    std::vector<std::string> problems;
    for (const KnownKey& key : knownKeys) {
        const std::string name(key.name);
        const auto found = object.find(name);
        if (found == object.end() || hasKind(*found, key.kind)) continue;
        problems.push_back("\"" + name + "\" should be " + describe(key.kind) + ", not " +
                           shown(*found));
        object.erase(found);
    }
    return problems;
}

}  // namespace platform
