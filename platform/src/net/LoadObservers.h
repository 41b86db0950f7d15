#pragma once

#include "platform/net/URLLoader.h"

namespace platform {

// Hands a blocking load's request, about to be sent, to URLLoader's activity observer.
void notifyLoadActivity(const URLRequest& request);

// Hands the end of a load, blocking or asynchronous, to URLLoader's outcome observer.
void notifyLoadOutcome(const URLLoader::Outcome& outcome);

}  // namespace platform
