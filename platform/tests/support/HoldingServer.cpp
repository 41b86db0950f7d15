/*
 * Serves HTTP on a loopback socket from one thread that polls a wake pipe, the listener and every
 * open connection. Bytes gather per connection until a request is complete; then it is either
 * answered and closed, or counted as held and kept polled so that the client's closing is noticed.
 * The connection list belongs to that thread, while the two counters are shared with the test's
 * threads under the mutex and announced through the condition variable.
 */
#include "HoldingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The path of the request line "METHOD PATH HTTP/1.1", without its query.
std::string pathOf(const std::string& head) {
    // For "GET /a?x=1 HTTP/1.1" begin is 4 and end is 6, which gives "/a".
    const size_t begin = head.find(' ') + 1;
    const size_t end = head.find_first_of(" ?", begin);
    return head.substr(begin, end - begin);
}

// The length the head announces for the body, 0 without one.
size_t bodyLength(const std::string& head) {
    // The leading line break ties the match to the start of a header line, so a name that merely
    // ends in content-length doesn't count.
    const std::string name = "\r\ncontent-length:";
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find(name);
    // Lowering the case keeps every offset, so a position found in the copy is valid in head;
    // strtoul skips the blank after the colon and stops at the line's end.
    return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
}

}  // namespace

namespace platform::testing {

HoldingServer::HoldingServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0) {
        std::abort();
    }
    // The port was left 0 for the system to choose, so it is known only after getsockname. The
    // thread starts last because it uses the sockets set up above.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

// Nothing is ever written to the pipe: closing its write end makes poll report a hang-up on the
// read end, which ends serve(). The other descriptors must stay open until the join, as the thread
// still uses them.
HoldingServer::~HoldingServer() {
    ::close(wake_[1]);
    thread_.join();
    for (const Connection& connection : connections_) ::close(connection.fd);
    ::close(wake_[0]);
    ::close(listener_);
}

std::string HoldingServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

// The held count never falls, so requests the client has since closed still count.
bool HoldingServer::waitHeld(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return held_ >= count; });
}

// True at once when nothing has been held yet, so call waitHeld() first.
bool HoldingServer::waitAllClosed(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return closed_ == held_; });
}

size_t HoldingServer::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

size_t HoldingServer::open() const {
    std::lock_guard lock(mutex_);
    return held_ - closed_;
}

void HoldingServer::serve() {
    for (;;) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& connection : connections_) fds.push_back({connection.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) return;
        // Connection i sits at fds[i + 2], so nothing may be erased until the loop below is done.
        const size_t polled = connections_.size();  // a connection accepted now is polled next time
        if (fds[1].revents) accept();
        std::vector<Connection> going;
        for (size_t i = 0; i < polled; ++i) {
            if (fds[i + 2].revents && !read(connections_[i])) going.push_back(connections_[i]);
        }
        for (const Connection& gone : going) {
            ::close(gone.fd);
            std::erase_if(connections_, [&](const Connection& c) { return c.fd == gone.fd; });
        }
    }
}

void HoldingServer::accept() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) connections_.push_back({fd, {}});
}

bool HoldingServer::read(Connection& connection) {
    char bytes[4096];
    const ssize_t count = ::recv(connection.fd, bytes, sizeof bytes, 0);
    if (count <= 0) {
        std::lock_guard lock(mutex_);
        if (connection.holding) ++closed_;
        changed_.notify_all();
        return false;
    }
    // Whatever a held client still sends is dropped; only its closing matters now.
    if (connection.holding) return true;
    connection.head.append(bytes, static_cast<size_t>(count));
    const size_t end = connection.head.find("\r\n\r\n");
    // With the blank line found at 60 and a body of 5 bytes announced, the request is complete at
    // 69 bytes.
    if (end == std::string::npos || connection.head.size() < end + 4 + bodyLength(connection.head)) return true;
    const auto answer = answers_.find(pathOf(connection.head));
    if (answer != answers_.end()) {
        this->answer(connection, answer->second);
        return false;
    }
    std::lock_guard lock(mutex_);
    connection.holding = true;
    ++held_;
    changed_.notify_all();
    return true;
}

void HoldingServer::answer(Connection& connection, const std::string& body) {
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GB18030\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    size_t sent = 0;
    while (sent < reply.size()) {
        // send may take only part of the reply, and MSG_NOSIGNAL turns a client that has gone into
        // an error instead of a SIGPIPE that would end the test process.
        const ssize_t count = ::send(connection.fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<size_t>(count);
    }
}

}  // namespace platform::testing
