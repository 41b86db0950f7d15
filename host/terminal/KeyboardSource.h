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
    // Whether standard input has ended (or failed): no more keys will come.
    bool isClosed() const { return closed_; }

    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    std::string keys_;
    bool closed_ = false;
};

}  // namespace quillo
