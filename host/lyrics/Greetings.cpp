/*
 * Passes the start and the documents shown on to `TRVSense`, unless the flag or the `greetings`
 * setting turns the greetings off.
 */
#include "lyrics/Greetings.h"

#include "platform/settings/UserDefaults.h"
#include "services/HostSettings.h"
#include "trv/TRVSense.h"

namespace quillo {
namespace {

bool greetingsOff = false;
bool started = false;

bool isOff() {
    return greetingsOff || !platform::UserDefaults::standard().boolean(std::string(settings::greetings.key)).value_or(true);
}

}  // namespace

void Greetings::setEnabled(bool enabled) { greetingsOff = !enabled; }

void Greetings::start() {
    // A call made while they are off leaves `started` unset, so a later one can still start them.
    if (started || isOff()) return;
    started = true;
    TRVSense::sharedInstance().start();
}

void Greetings::bless(TRVLyrics& lyrics) {
    if (isOff()) return;
    TRVSense::sharedInstance().bless(lyrics);
}

}  // namespace quillo
