#pragma once

#include "SelfSignedCertificate.h"

#include <httplib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::testing {

// A cpp-httplib server on 127.0.0.1 for tests: register routes on server(), start() it on a
// free port in a background thread; it stops and joins when destroyed. Counts requests per path.
// Connections are not kept alive, so stopping is quick. Over https it shows a self-signed
// certificate, which a verifying client refuses.
class LoopbackServer {
public:
    enum class Transport { http, https };

    explicit LoopbackServer(Transport transport = Transport::http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The routes; register them before start().
    httplib::Server& server() { return *server_; }

    // Binds a free port and serves until stop(); returns once it accepts connections.
    void start();
    void stop();

    uint16_t port() const { return port_; }
    // The certificate it shows over https (for a test that makes a client trust it); none over http.
    const SelfSignedCertificate* certificate() const { return certificate_ ? &*certificate_ : nullptr; }

    // "http://127.0.0.1:PORT" (or https) followed by the path, e.g. url("/a").
    std::string url(const std::string& path) const;
    // The same on another host name, e.g. urlOnHost("www.qianqian.localhost", "/a").
    std::string urlOnHost(const std::string& host, const std::string& path) const;

    // How many requests for this path (without query) have arrived so far.
    int requestCount(const std::string& path) const;

    // A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
    static uint16_t closedPort();

private:
    std::optional<SelfSignedCertificate> certificate_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    uint16_t port_ = 0;
    mutable std::mutex countsMutex_;
    std::map<std::string, int> counts_;
};

}  // namespace platform::testing
