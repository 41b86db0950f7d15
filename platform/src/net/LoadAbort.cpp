/*
 * Keeps a list of abort checks per thread. A LoadAbort must be destroyed on the thread that made
 * it, since its destructor searches the current thread's list.
 */
#include "platform/net/LoadAbort.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using Check = std::shared_ptr<std::function<bool()>>;

std::vector<Check>& checks() {
    thread_local std::vector<Check> alive;
    return alive;
}

}  // namespace

LoadAbort::LoadAbort(std::function<bool()> check) : check_(std::make_shared<std::function<bool()>>(std::move(check))) {
    checks().push_back(check_);
}

LoadAbort::~LoadAbort() { std::erase(checks(), check_); }

bool LoadAbort::holds() {
    // A copy: a check may make or drop another.
    const auto now = checks();
    // The copied pointers keep a check alive while it runs; an empty function counts as false.
    return std::any_of(now.begin(), now.end(), [](const Check& check) { return *check && (*check)(); });
}

bool LoadAbort::watched() { return !checks().empty(); }

}  // namespace platform
