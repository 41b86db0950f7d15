/*
 * Passes calls on to the shared TRVSense behind two process-wide flags: one silences both calls,
 * the other lets start() through only once.
 */
#include "lyrics/Greetings.h"

#include "trv/TRVSense.h"

namespace quillo {
namespace {

bool greetingsOff = false;
bool started = false;

}  // namespace

void Greetings::setEnabled(bool enabled) { greetingsOff = !enabled; }

void Greetings::start() {
    if (greetingsOff || started) return;
    started = true;
    TRVSense::sharedInstance().start();
}

void Greetings::bless(TRVLyrics& lyrics) {
    if (greetingsOff) return;
    TRVSense::sharedInstance().bless(lyrics);
}

}  // namespace quillo
