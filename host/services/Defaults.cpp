/*
 * Answers the lyrics fonts and the three greeting flags from what is stored. Fonts are read from
 * the user defaults, while flags are both read and written through GreetingState, so setting one
 * leaves the settings file alone.
 */
#include "trv/HostDefaultsServices.h"

#include "GreetingState.h"
#include "HostSettings.h"
#include "platform/settings/UserDefaults.h"

namespace quillo {
namespace {

std::string font(const platform::Setting& setting) {
    const auto chosen = platform::UserDefaults::standard().string(std::string(setting.key));
    // An empty string counts as not chosen: with lyricsFont stored as "" the result is the
    // setting's fallback, "DejaVu Sans 24".
    return chosen && !chosen->empty() ? *chosen : std::string(setting.fallback);
}

bool flag(const platform::Setting& setting) { return GreetingState::flag(std::string(setting.key)); }

void setFlag(const platform::Setting& setting, bool value) { GreetingState::setFlag(std::string(setting.key), value); }

}  // namespace

std::string lyricsFont() { return font(settings::lyricsFont); }
std::string lyricsIdeoFont() { return font(settings::lyricsIdeoFont); }

bool senseBirthdayBlessed() { return flag(settings::birthdayBlessed); }
void setSenseBirthdayBlessed(bool blessed) { setFlag(settings::birthdayBlessed, blessed); }
bool senseChineseNewYearBlessed() { return flag(settings::chineseNewYearBlessed); }
void setSenseChineseNewYearBlessed(bool blessed) { setFlag(settings::chineseNewYearBlessed, blessed); }
bool senseGregorianNewYearBlessed() { return flag(settings::gregorianNewYearBlessed); }
void setSenseGregorianNewYearBlessed(bool blessed) { setFlag(settings::gregorianNewYearBlessed, blessed); }

}  // namespace quillo
