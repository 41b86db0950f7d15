#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

// An HTTP server on 127.0.0.1 for tests of what a client does with a request that gets no
// answer: it answers the paths it is given with their bodies and holds every other request open,
// unanswered, telling whether the client has closed it. One thread serves every connection.
class HoldingServer {
public:
    explicit HoldingServer(std::map<std::string, std::string> answers = {});
    ~HoldingServer();
    HoldingServer(const HoldingServer&) = delete;
    HoldingServer& operator=(const HoldingServer&) = delete;

    // "http://127.0.0.1:PORT".
    std::string base() const;
    // Waits at most `limit` until `count` requests are held; whether they are.
    bool waitHeld(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits at most `limit` until the client has closed every request held; whether it has.
    bool waitAllClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Requests held so far, and those of them still open.
    size_t held() const;
    size_t open() const;

private:
    struct Connection {
        int fd;
        std::string head;
        bool holding = false;
    };
    void serve();
    void accept();
    // Reads what came on the connection; false once it is over (answered or closed).
    bool read(Connection& connection);
    void answer(Connection& connection, const std::string& body);

    std::map<std::string, std::string> answers_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::vector<Connection> connections_;  // the serving thread's
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    size_t held_ = 0;
    size_t closed_ = 0;
    std::thread thread_;
};

}  // namespace platform::testing
