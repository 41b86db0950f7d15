#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillo::player {

// A method call to send: whom, what, and its string arguments.
struct BusCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> arguments;
    std::chrono::milliseconds timeout{5000};
};

// Method calls and signal matches on one connection, whose replies and signals go to functions
// run on the thread that processes the connection. Destroying it cancels them all: none of its
// functions runs after.
class BusRequests {
public:
    using Handler = std::function<void(sd_bus_message* message)>;

    explicit BusRequests(sd_bus* bus) : bus_(bus) {}
    ~BusRequests();
    BusRequests(const BusRequests&) = delete;
    BusRequests& operator=(const BusRequests&) = delete;

    // Sends the call; `reply` gets its reply once: the return, an error from the peer, or one
    // made up by sd-bus when the time is up or the peer went (sd_bus_message_is_method_error).
    // False when it could not be sent (reply is then never called).
    bool call(const BusCall& call, Handler reply);
    // A match rule handed on: null when it could not be asked for.
    using Match = sd_bus_slot*;
    // Hands every signal that matches the match rule to `signal`, until unmatched or destroyed.
    Match match(const std::string& rule, Handler signal);
    // Hands no more of its signals on, and tells the bus to send them no more. It may be called
    // from the match's own handler; null is no match.
    void unmatch(Match match);

private:
    struct Entry {
        Handler handler;
        bool once;
    };
    static int received(sd_bus_message* message, void* userdata, sd_bus_error* error);

    sd_bus* bus_;
    std::unordered_map<sd_bus_slot*, Entry> entries_;
};

}  // namespace quillo::player
