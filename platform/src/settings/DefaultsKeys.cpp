#include "DefaultsKeys.h"

namespace platform {
namespace {

bool hasKind(const nlohmann::json& value, SettingKind kind) {
    switch (kind) {
        case SettingKind::text: return value.is_string();
        case SettingKind::flag: return value.is_boolean();
        case SettingKind::textList:
            if (!value.is_array()) return false;
            for (const auto& entry : value)
                if (!entry.is_string()) return false;
            return true;
        // Only the first language is read; later entries are never looked at.
        case SettingKind::languages: return value.is_array() && (value.empty() || value.front().is_string());
    }
    return false;
}

// The value as the message shows it, cut short.
std::string shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

const char* describe(SettingKind kind) {
    switch (kind) {
        case SettingKind::text: return "a string";
        case SettingKind::flag: return "true or false";
        case SettingKind::textList: return "a list of strings";
        case SettingKind::languages: return "a list of language identifiers";
    }
    return "";
}

}  // namespace

std::vector<std::string> removeWrongKinds(nlohmann::json& object, std::span<const Setting> settings) {
    std::vector<std::string> problems;
    for (const Setting& setting : settings) {
        const std::string name(setting.key);
        const auto found = object.find(name);
        if (found == object.end() || hasKind(*found, setting.kind)) continue;
        problems.push_back("\"" + name + "\" should be " + describe(setting.kind) + ", not " +
                           shown(*found));
        object.erase(found);
    }
    return problems;
}

}  // namespace platform
