/*
 * Runs an HTTP or HTTPS server on a loopback port for tests and counts requests by path. start()
 * binds, launches the accepting thread and waits for it; stop() ends the loop and joins, and the
 * destructor calls it. Handlers add to the counts while a test reads them, so a mutex guards the
 * map.
 */
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace platform::testing {

LoopbackServer::LoopbackServer(Transport transport) {
    if (transport == Transport::http) {
        server_ = std::make_unique<httplib::Server>();
        return;
    }
    // Made before the server, which takes its certificate and key. Its presence also tells
    // urlOnHost() to use https.
    certificate_.emplace();
    server_ = std::make_unique<httplib::SSLServer>(certificate_->certificate(), certificate_->key());
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::start() {
    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    server_->set_keep_alive_max_count(1);
    // Runs before routing, so paths without a route are counted too; Unhandled lets the normal
    // routing go on.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(countsMutex_);
        ++counts_[request.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    int port = server_->bind_to_any_port("127.0.0.1");
    // A failed ASSERT returns from start() with no thread launched, and stop() then has nothing to
    // join.
    ASSERT_GT(port, 0) << "no free port on 127.0.0.1";
    port_ = static_cast<uint16_t>(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop runs would be missed, and join would hang.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::stop() {
    // Covers a server never started or already stopped.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const { return urlOnHost("127.0.0.1", path); }

std::string LoopbackServer::urlOnHost(const std::string& host, const std::string& path) const {
    const char* scheme = certificate_ ? "https://" : "http://";
    return scheme + host + ":" + std::to_string(port_) + path;
}

int LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard lock(countsMutex_);
    auto found = counts_.find(path);
    return found == counts_.end() ? 0 : found->second;
}

uint16_t LoopbackServer::closedPort() {
    // With the port left at zero, bind lets the system choose a free one and getsockname tells
    // which. If either fails, the result is 0.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

}  // namespace platform::testing
