#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

// What a web server can do wrong on the wire, by name, for the plug-ins' wire fault tests:
//   silent       accepts the request and never answers (until this object goes)
//   cutSized     announces 4000 bytes, sends a dozen, closes the connection
//   cutChunked   sends one chunk, closes without the last one
//   overCap      announces a body one byte over URLMaximumBodySize
//   fiftyMiB     50 MiB of text in chunks without a length (compressed on the wire when the
//                client accepts it: the cap counts what it inflates to)
//   loop         redirects to /loop, which redirects to itself
//   toFile       redirects to file:///etc/passwd
//   toFtp        redirects to an ftp: address
//   undecodable  text that is no GB18030
//   garbage      64 KiB of random bytes, the same every run
class WireFaults {
public:
    static const std::vector<std::string>& names();

    // Adds the route /loop to the server; register before it starts.
    explicit WireFaults(httplib::Server& server);
    // Lets every silent answer go (the server can then stop).
    ~WireFaults();
    WireFaults(const WireFaults&) = delete;
    WireFaults& operator=(const WireFaults&) = delete;

    // Answers with the named fault; false, with the response untouched, for another name.
    bool answer(const std::string& name, httplib::Response& response);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// Whether a task posted to this thread's run loop now still runs when the loop runs (given a
// few seconds): after a fault the host's loop must go on working.
bool runLoopStillAnswers();

}  // namespace platform::testing
