#include "trv/TRVSense.h"

#include "platform/settings/UserDefaults.h"
#include "trv/HostStringServices.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Serialises the first creation; never destroyed, like the instance.
constinit std::mutex sharedInstanceLock;
TRVSense* sharedInstanceSlot = nullptr;

struct ExactLanguage {
    std::string_view identifier;
    int32_t code;
};

// Tested in this order, each an exact, case-sensitive comparison.
constexpr ExactLanguage exactLanguages[] = {
    {"zh-Hans", 1}, {"zh-Hant", 2}, {"en", 0}, {"en-GB", 3}, {"en-CA", 4}, {"ja", 7},
};

}  // namespace

TRVSense::TRVSense() : formatter_(platform::ClockFormatter::Format::MinutesSecondsFraction) {}

TRVSense& TRVSense::sharedInstance() {
    std::lock_guard lock(sharedInstanceLock);
    if (sharedInstanceSlot == nullptr) sharedInstanceSlot = new TRVSense;
    return *sharedInstanceSlot;
}

int32_t TRVSense::systemCountryCode() const {
    // Only the most preferred language counts.
    const std::optional<std::string> first = platform::UserDefaults::standard().firstString("AppleLanguages");
    if (!first) return 0;
    for (const ExactLanguage& language : exactLanguages) {
        if (*first == language.identifier) return language.code;
    }
    if (quillo::startsWith(*first, "de")) return 6;
    if (quillo::startsWith(*first, "fr")) return 5;
    return 0;
}
