/*
 * Blocks the calling thread's signals for an object's lifetime, then restores the earlier mask, so
 * both ends belong on one thread.
 */
#include "platform/system/SignalHold.h"

#include <pthread.h>

#include <initializer_list>

namespace platform {

SignalHold::SignalHold() {
    sigset_t held;
    ::sigfillset(&held);
    // POSIX leaves the outcome undefined when a fault such as SIGSEGV is raised while blocked.
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) ::sigdelset(&held, fault);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace platform
