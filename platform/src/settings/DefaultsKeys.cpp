/*
 * Checks JSON values against the kind each setting declares and drops those that do not fit.
 * removeWrongKinds looks up each given setting in the object and hands the value to
 * settingProblem, which asks hasKind and, on a mismatch, builds the message from describe and
 * shown. Keys that none of the given settings name stay in the object and are not reported.
 */
#include "DefaultsKeys.h"

#include "platform/net/URL.h"
#include "platform/settings/SettingCheck.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool isTextList(const nlohmann::json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& entry) { return entry.is_string(); });
}

// "MM-DD" of a day that some year has.
bool isMonthDay(const std::string& text) {
    // February has 29 days here since the text names no year: "02-29" passes, "02-30" and "04-31"
    // do not.
    constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const auto digit = [&](size_t at) { return std::isdigit(static_cast<unsigned char>(text[at])) != 0; };
    // The size is tested first, so that the indexes after it stay within the text; "1-05" fails
    // there.
    if (text.size() != 5 || text[2] != '-' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) return false;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int day = (text[3] - '0') * 10 + (text[4] - '0');
    // The month's range is tested before it becomes an index: "00-10" would otherwise read
    // days[-1].
    return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

bool isWebAddress(const std::string& text) {
    const auto url = URL::parse(text);
    return url && url->isHTTP();
}

bool hasKind(const nlohmann::json& value, SettingKind kind) {
    switch (kind) {
        case SettingKind::text: return value.is_string();
        case SettingKind::flag: return value.is_boolean();
        case SettingKind::textList: return isTextList(value);
        // Only the first language is read; later entries are never looked at.
        case SettingKind::languages: return value.is_array() && (value.empty() || value.front().is_string());
        case SettingKind::monthDay: return value.is_string() && isMonthDay(value.get<std::string>());
        case SettingKind::webAddress: return value.is_string() && isWebAddress(value.get<std::string>());
    }
    return false;
}

// The value as the message shows it, cut short.
std::string shown(const nlohmann::json& value) {
    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
    // would throw.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A dump of 61 bytes becomes 57 bytes and three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

const char* describe(SettingKind kind) {
    switch (kind) {
        case SettingKind::text: return "a string";
        case SettingKind::flag: return "true or false";
        case SettingKind::textList: return "a list of strings";
        case SettingKind::languages: return "a list of language identifiers";
        case SettingKind::monthDay: return "a real day as \"MM-DD\"";
        case SettingKind::webAddress: return "an http or https address";
    }
    return "";
}

}  // namespace

std::optional<std::string> settingProblem(const Setting& setting, const nlohmann::json& value) {
    if (hasKind(value, setting.kind)) return std::nullopt;
    return "\"" + std::string(setting.key) + "\" should be " + describe(setting.kind) + ", not " + shown(value);
}

std::vector<std::string> removeWrongKinds(nlohmann::json& object, std::span<const Setting> settings) {
    std::vector<std::string> problems;
    for (const Setting& setting : settings) {
        const auto found = object.find(std::string(setting.key));
        if (found == object.end()) continue;
        if (auto problem = settingProblem(setting, *found)) {
            problems.push_back(std::move(*problem));
            // The message is built from the value, so the erase comes after it. The loop runs over
            // the settings, not the object, so erasing does not disturb it.
            object.erase(found);
        }
    }
    return problems;
}

}  // namespace platform
