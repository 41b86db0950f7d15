#include "trv/HostDefaultsServices.h"

#include "platform/settings/UserDefaults.h"

namespace quillo {
namespace {

std::string font(const char* key, const char* builtIn) {
    const auto chosen = platform::UserDefaults::standard().string(key);
    return chosen && !chosen->empty() ? *chosen : builtIn;
}

bool flag(const char* key) {
    return platform::UserDefaults::standard().boolean(key).value_or(false);
}

void setFlag(const char* key, bool value) {
    platform::UserDefaults::standard().persist(key, value);
}

}  // namespace

std::string lyricsFont() { return font("lyricsFont", "DejaVu Sans 24"); }
std::string lyricsIdeoFont() { return font("lyricsIdeoFont", "WenQuanYi Micro Hei 24"); }

bool senseBirthdayBlessed() { return flag("senseBirthdayBlessed"); }
void setSenseBirthdayBlessed(bool blessed) { setFlag("senseBirthdayBlessed", blessed); }
bool senseChineseNewYearBlessed() { return flag("senseChineseNewYearBlessed"); }
void setSenseChineseNewYearBlessed(bool blessed) { setFlag("senseChineseNewYearBlessed", blessed); }
bool senseGregorianNewYearBlessed() { return flag("senseGregorianNewYearBlessed"); }
void setSenseGregorianNewYearBlessed(bool blessed) { setFlag("senseGregorianNewYearBlessed", blessed); }

}  // namespace quillo
