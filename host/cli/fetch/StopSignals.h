#pragma once

#include "platform/net/PollSource.h"

#include <csignal>

namespace quillo::cli {

// SIGINT and SIGTERM made a stop request that a run loop wakes for (a pipe the handler writes
// to), and SIGXFSZ ignored, so that a write past the file-size limit fails as a full disk does
// instead of ending the process. One at a time; the destructor puts the old handlers back.
class StopSignals : public platform::PollSource {
public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop; 0 while none has.
    static int received();

    void prepare(std::vector<pollfd>& fds, std::chrono::steady_clock::time_point& wakeBy) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    struct sigaction previousFileSize_ {};
};

}  // namespace quillo::cli
