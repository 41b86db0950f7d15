#pragma once

#include "platform/net/PollSource.h"

#include <string>

namespace quillo {

// The keys typed on standard input, read as they come by the run loop that watches this
// source (the terminal in the mode TerminalSession sets: no line editing, no echo).
class KeyboardSource : public platform::PollSource {
public:
    // The keys typed since the last call, in order.
    std::string takeKeys();
    bool hasKeys() const { return !keys_.empty(); }
    // Whether the key is among those not yet taken.
    bool typed(char key) const { return keys_.find(key) != std::string::npos; }
    // Reads the keys waiting on standard input now, without waiting for any: for a check made
    // while the run loop cannot serve this source (a blocking download).
    void readWaiting();
    // Whether standard input has ended (or failed): no more keys will come.
    bool isClosed() const { return closed_; }

    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    void read();

    std::string keys_;
    bool closed_ = false;
};

}  // namespace quillo
