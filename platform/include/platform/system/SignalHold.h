#pragma once

#include <signal.h>

namespace platform {

// Holds back, in this thread, every signal that ends a process when sent to it (Ctrl-C, kill,
// a closed terminal), until destroyed; those a fault raises stay as they are. A file being
// replaced is so renamed or removed, never left half made.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_;
};

}  // namespace platform
