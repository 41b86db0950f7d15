#pragma once

#include "platform/net/URLLoader.h"

namespace platform {

// Hands the end of a load, blocking or asynchronous, to URLLoader's outcome observer.
void notifyLoadOutcome(const URLLoader::Outcome& outcome);

}  // namespace platform
