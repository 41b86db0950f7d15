#include "plugins/LoadWatch.h"

namespace quillo {

LoadWatch::LoadWatch(platform::URLLoader::ActivityObserver observer) {
    platform::URLLoader::setActivityObserver(std::move(observer));
}

LoadWatch::~LoadWatch() { platform::URLLoader::setActivityObserver(nullptr); }

}  // namespace quillo
