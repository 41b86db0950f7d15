#pragma once

namespace quillo::cli {

class Command;

// Where a command's run meets the process: whatever the command did, the process ends with a
// true status and a clear message.
class CommandBoundary {
public:
    // Runs the command and returns its exit code, except: out of memory (std::bad_alloc, on
    // this thread or any other) is "quillo: out of memory" and 1, never an abort; a shared part
    // of the program that cannot be loaded is a message naming it and 1; output that
    // could not be written to standard output (a full disk) is a message and 1. A reader of
    // standard output that has gone (a closed pipe) ends the process quietly, by SIGPIPE as
    // any filter ends, or with 141 (128 + SIGPIPE) where SIGPIPE is ignored. A file size limit
    // makes writes fail (EFBIG, told by whoever wrote) rather than end the process by SIGXFSZ.
    static int run(Command& command);
};

}  // namespace quillo::cli
