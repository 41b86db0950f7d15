/*
 * Gives a test server's handlers ten ways to misbehave, picked by name in one chain of
 * comparisons: bodies that stop short or run too long, bad redirects, bytes that do not decode, or
 * no answer in time. The silent fault blocks its server thread on a condition variable until the
 * destructor raises the shared flag under the mutex. The large bodies are produced block by block
 * while they are sent, so they are not held in memory whole. A separate check drives the calling
 * thread's run loop to see that it still works.
 */
#include "WireFaults.h"

#include "platform/net/RunLoop.h"
#include "platform/net/URLLimits.h"

#include <chrono>
#include <random>

namespace platform::testing {
namespace {

std::string garbage(size_t size) {
    std::mt19937 random(20071226);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A body of `size` bytes of text, announced by its length or sent in chunks without one.
void streamed(httplib::Response& response, size_t size, bool announced) {
    // The library calls this again and again with the offset reached so far. For 50 MiB that is 50
    // full blocks of 1 MiB, then a call with offset equal to size, which ends the chunked body.
    const auto provide = [size](size_t offset, httplib::DataSink& sink) {
        static const std::string block(1 << 20, 'a');
        if (offset >= size) {
            sink.done();
            return true;
        }
        return sink.write(block.data(), std::min(block.size(), size - offset));
    };
    if (announced) {
        // The second argument, the length still wanted, is dropped because the provider works out
        // the rest from size itself.
        response.set_content_provider(size, "text/html",
                                      [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    } else {
        response.set_chunked_content_provider("text/html", provide);
    }
}

}  // namespace

const std::vector<std::string>& WireFaults::names() {
    // Keep this list in step with the chain in answer(): a name that stands only here makes
    // answer() return false.
    static const std::vector<std::string> all = {"silent", "cutSized", "cutChunked", "overCap",     "fiftyMiB",
                                                 "loop",   "toFile",   "toFtp",      "undecodable", "garbage"};
    return all;
}

WireFaults::WireFaults(httplib::Server& server) {
    // The handler captures nothing, so it does not depend on this object's lifetime.
    server.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
}

WireFaults::~WireFaults() {
    {
        // Set under the mutex, so that a waiter cannot check the flag, miss the notification and
        // then sleep on.
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

bool WireFaults::answer(const std::string& name, httplib::Response& response) {
    if (name == "silent") {
        std::unique_lock lock(mutex_);
        // The predicate sees through spurious wake-ups and returns at once if the release came
        // first; the 60 seconds bound the wait if it never comes.
        released_.wait_for(lock, std::chrono::seconds(60), [this] { return release_; });
        response.set_content("too late", "text/plain");
    } else if (name == "cutSized") {
        response.set_content_provider(4000, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("<html><body>", 12);
            return false;  // closes the connection short of the length it announced
        });
    } else if (name == "cutChunked") {
        response.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
            sink.write("<html><body>", 12);
            return false;  // closes the connection without the last chunk
        });
    } else if (name == "overCap") {
        streamed(response, URLMaximumBodySize + 1, true);
    } else if (name == "fiftyMiB") {
        streamed(response, size_t{50} << 20, false);
    } else if (name == "loop") {
        response.set_redirect("/loop");
    } else if (name == "toFile") {
        response.set_redirect("file:///etc/passwd");
    } else if (name == "toFtp") {
        response.set_redirect("ftp://127.0.0.1/file");
    } else if (name == "undecodable") {
        // In GB18030 0x81 opens a longer character but 0x20 cannot continue it, and 0xff begins
        // none.
        response.set_content("<html>\x81\x20\xff\xfe [00:01.00]</html>", "text/html");
    } else if (name == "garbage") {
        response.set_content(garbage(64 << 10), "application/octet-stream");
    } else {
        return false;
    }
    return true;
}

bool runLoopStillAnswers() {
    const auto loop = RunLoop::current();
    bool ran = false;
    loop->post([&ran] { ran = true; });
    // Posting only queues the task; it runs while this call drives the loop. The steady clock
    // keeps the deadline clear of changes to the wall clock.
    return loop->runUntil([&ran] { return ran; }, std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

}  // namespace platform::testing
