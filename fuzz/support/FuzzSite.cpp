/*
 * Runs an HTTP server on a detached thread and lets the fuzz target swap the bodies it serves. The
 * constructor does the setup in a fixed order: handler, bind, permission for the port, listening
 * thread, wait until running. After that answer() and the GET handler meet in one map guarded by
 * the mutex, while base() and withPort() just read the port.
 */
#include "FuzzSite.h"

#include "FuzzCheck.h"
#include "LoopbackOnly.h"

#include <httplib.h>

#include <mutex>
#include <thread>

namespace fuzz {

struct FuzzSite::Impl {
    httplib::Server server;
    std::mutex mutex;
    std::map<std::string, std::string> answers;  // by path prefix
    std::thread thread;
};

FuzzSite& FuzzSite::shared() {
    // Held by pointer and not deleted, so no destructor runs at exit while the detached thread
    // still uses the server.
    static FuzzSite* const site = new FuzzSite;
    return *site;
}

FuzzSite::FuzzSite() : impl_(new Impl) {
    impl_->server.Get(".*", [impl = impl_](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(impl->mutex);
        const std::string* bytes = nullptr;
        for (const auto& [prefix, answer] : impl->answers) {
            // Keys that begin the same path sort shortest first, so for "/a/b/c" the key "/a/b"
            // comes after "/a" and wins.
            if (request.path.starts_with(prefix)) bytes = &answer;  // later keys are the longer prefixes
        }
        if (bytes) return response.set_content(*bytes, "application/octet-stream");
        response.status = 404;
    });
    // Binding apart from listening makes the port known before the thread starts.
    const int port = impl_->server.bind_to_any_port("127.0.0.1");
    require(port > 0, "the fuzz site binds a loopback port");
    port_ = static_cast<uint16_t>(port);
    allowLoopbackPort(port_);
    impl_->thread = std::thread([impl = impl_] { impl->server.listen_after_bind(); });
    impl_->thread.detach();
    while (!impl_->server.is_running()) std::this_thread::yield();
}

std::string FuzzSite::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FuzzSite::answer(const std::string& pathPrefix, std::string bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->answers[pathPrefix] = std::move(bytes);
}

std::string FuzzSite::withPort(std::string_view text) const {
    constexpr std::string_view placeholder = "$PORT";
    const std::string port = std::to_string(port_);
    std::string result;
    for (size_t at = 0;;) {
        const size_t found = text.find(placeholder, at);
        // A count past the end is clamped, so the last round appends the rest. With port 8080,
        // "a$PORTb" gives "a", then "8080", then "b" from index 6.
        result.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return result;
        result += port;
        at = found + placeholder.size();
    }
}

}  // namespace fuzz
