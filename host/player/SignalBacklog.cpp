/*
 * Queues signals of several players in one list in order of arrival, and keeps beside it the names
 * whose state is being asked for. A name in asking_ has its new signals dropped by hold() until
 * answered() removes it. After an overflow the caller must call asked(), as hold() does not do so
 * itself.
 */
#include "player/SignalBacklog.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <utility>

namespace quillo::player {

// Takes a reference of its own, so the message outlives the caller's.
SignalBacklog::Held::Held(std::string busName, sd_bus_message* signal)
    : busName(std::move(busName)), signal(sd_bus_message_ref(signal)) {}

SignalBacklog::Held::~Held() {
    if (signal) sd_bus_message_unref(signal);
}

// The source is left null, so its destructor does not release the reference a second time.
SignalBacklog::Held::Held(Held&& other) noexcept
    : busName(std::move(other.busName)), signal(std::exchange(other.signal, nullptr)) {}

SignalBacklog::Held& SignalBacklog::Held::operator=(Held&& other) noexcept {
    if (this == &other) return *this;
    if (signal) sd_bus_message_unref(signal);
    busName = std::move(other.busName);
    signal = std::exchange(other.signal, nullptr);
    return *this;
}

SignalBacklog::Outcome SignalBacklog::hold(const std::string& busName, sd_bus_message* signal) {
    if (std::find(asking_.begin(), asking_.end(), busName) != asking_.end()) return Outcome::dropped;
    const auto kept = std::count_if(held_.begin(), held_.end(), [&](const Held& each) { return each.busName == busName; });
    // With 8 kept, the ninth signal is not added and the 8 go as well; other players' signals
    // stay.
    if (static_cast<std::size_t>(kept) < heldPerPlayer) {
        held_.emplace_back(busName, signal);
        return Outcome::held;
    }
    drop(busName);
    return Outcome::overflow;
}

bool SignalBacklog::isHolding(const std::string& busName) const {
    return std::find(asking_.begin(), asking_.end(), busName) != asking_.end() ||
           std::any_of(held_.begin(), held_.end(), [&](const Held& each) { return each.busName == busName; });
}

void SignalBacklog::asked(const std::string& busName) {
    if (std::find(asking_.begin(), asking_.end(), busName) == asking_.end()) asking_.push_back(busName);
}

void SignalBacklog::answered(const std::string& busName) { std::erase(asking_, busName); }

// Leaves asking_ as it is, so players still being asked for keep having their signals dropped.
std::vector<SignalBacklog::Held> SignalBacklog::take() { return std::exchange(held_, {}); }

void SignalBacklog::forget(const std::string& busName) {
    drop(busName);
    answered(busName);
}

void SignalBacklog::drop(const std::string& busName) {
    std::erase_if(held_, [&](const Held& each) { return each.busName == busName; });
}

void SignalBacklog::clear() {
    held_.clear();
    asking_.clear();
}

}  // namespace quillo::player
