/*
 * Sends method calls and match rules through sd-bus without waiting for answers, and takes replies
 * and signals in through one static callback. The slot sd-bus gives each request is its key in
 * entries_, so received() finds the handler by the slot being processed. An entry owns one
 * reference to its slot: a reply gives it up before its handler runs, a match keeps it until
 * unmatch() or destruction.
 */
#include "player/BusRequests.h"

namespace quillo::player {
namespace {

// Takes the bus's answer to a match request; with no callback here, sd-bus would close the whole
// connection when a rule is refused.
int ignoreInstalled(sd_bus_message*, void*, sd_bus_error*) { return 0; }

sd_bus_message* newCall(sd_bus* bus, const BusCall& call) {
    sd_bus_message* message = nullptr;
    if (sd_bus_message_new_method_call(bus, &message, call.destination.c_str(), call.path.c_str(),
                                       call.interface.c_str(), call.member.c_str()) < 0)
        return nullptr;
    for (const auto& argument : call.arguments) {
        // Fails for a text that is not UTF-8, which D-Bus cannot carry.
        if (sd_bus_message_append_basic(message, SD_BUS_TYPE_STRING, argument.c_str()) < 0) {
            sd_bus_message_unref(message);
            return nullptr;
        }
    }
    return message;
}

}  // namespace

BusRequests::~BusRequests() {
    for (auto& [slot, entry] : entries_) sd_bus_slot_unref(slot);
}

bool BusRequests::call(const BusCall& call, Handler reply) {
    sd_bus_message* message = newCall(bus_, call);
    if (!message) return false;
    sd_bus_slot* slot = nullptr;
    // The default 5000 ms becomes 5000000; 0 would give sd-bus's own default time, not an
    // immediate timeout.
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(call.timeout).count();
    const int sent = sd_bus_call_async(bus_, &slot, message, &received,
                                       this, static_cast<uint64_t>(microseconds));
    sd_bus_message_unref(message);
    if (sent < 0) return false;
    entries_.emplace(slot, Entry{std::move(reply), true});
    return true;
}

BusRequests::Match BusRequests::match(const std::string& rule, Handler signal) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_match_async(bus_, &slot, rule.c_str(), &received,
                               &ignoreInstalled, this) < 0)
        return nullptr;
    entries_.emplace(slot, Entry{std::move(signal), false});
    return slot;
}

void BusRequests::unmatch(Match match) {
    // Erasing first makes a second unmatch of the same slot do nothing, instead of dropping a
    // reference no longer held.
    if (!match || !entries_.erase(match)) return;
    sd_bus_slot_unref(match);  // which sends RemoveMatch
}

int BusRequests::received(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto* self = static_cast<BusRequests*>(userdata);
    auto found = self->entries_.find(sd_bus_get_current_slot(self->bus_));
    if (found == self->entries_.end()) return 0;
    if (!found->second.once) {
        const Handler handler = found->second.handler;  // the handler may unmatch itself
        handler(message);
        return 0;
    }
    // A reply comes once: its slot goes (sd-bus holds it until this returns), then the handler runs.
    Handler handler = std::move(found->second.handler);
    sd_bus_slot_unref(found->first);
    self->entries_.erase(found);
    // Nothing of self is touched from here on, so the handler may make new calls or destroy this
    // object.
    handler(message);
    return 0;
}

}  // namespace quillo::player
