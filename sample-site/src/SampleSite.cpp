/*
 * Runs the sample sites on one local HTTP server and records what clients ask of it. start() binds
 * the port, registers the routes and listens on a thread of its own; stop() undoes this in
 * reverse. Each route hands its request to the lyrics, chart or lrclib object and passes the Reply
 * to send(). The request log and the chart faults are shared between the server's threads and the
 * caller, so both sides take the same mutex.
 */
#include "sample-site/SampleSite.h"

#include "AcceptedConnections.h"
#include "Catalogue.h"
#include "ChartSite.h"
#include "IndexPage.h"
#include "LrclibApi.h"
#include "LyricsSite.h"
#include "SiteBases.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace sample_site {
namespace {

// Announced but never sent in full, so the client sees the transfer break off.
constexpr size_t kPromisedLength = 4096;
// Clients keep a connection open per host and thread, each holding a server thread while idle:
// room for many of them, and an idle connection let go soon.
constexpr size_t kServerThreads = 32;
constexpr time_t kKeepAliveSeconds = 1;
constexpr size_t kRequestsPerConnection = 10000;

// Turns a Reply into httplib's response. For a failing transfer the extra headers and the body are
// left out.
void send(const Reply& reply, httplib::Response& response) {
    response.status = reply.status;
    if (reply.failsTransfer) {
        // The length is announced, then the provider returns false at its first call, which makes
        // httplib give up the connection with the body still owed.
        response.set_content_provider(kPromisedLength, reply.contentType.c_str(),
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType.c_str());
}

LrclibApi::Params paramsOf(const httplib::Request& request) {
    LrclibApi::Params params;
    for (const auto& [name, value] : request.params) params.emplace(name, value);
    return params;
}

// httplib's default also sets SO_REUSEPORT, which lets a second server bind a port in use.
void reuseAddressOnly(socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Gives 1 to 4 for exactly one such digit and 0 for everything else: "3" gives 3, while "5", "03"
// and a missing parameter give 0.
int areaNumber(const httplib::Request& request) {
    const std::string text = request.get_param_value("area");
    return text.size() == 1 && text[0] >= '1' && text[0] <= '4' ? text[0] - '0' : 0;
}

}  // namespace

// Holds everything the server's threads touch. The handlers keep a pointer to it, so it must
// outlive the listening thread, which stop() joins.
struct SampleSite::Impl {
    explicit Impl(const SampleSiteOptions& options)
        : lyrics(Catalogue::shared(), options.maxBenchRows),
          chart(Catalogue::shared(), options.benchChartSongs),
          lrclib(options.lrclibChallengeTarget) {}

    void route(httplib::Server& server);
    // Built anew for each use, so the addresses follow the port of the current run.
    SiteBases bases() const { return SiteBases(port.load()); }
    ChartFault chartFault(int area) const;

    const LyricsSite lyrics;
    const ChartSite chart;
    LrclibApi lrclib;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic because handlers read it through bases() without taking the mutex; 0 while the site
    // is not running.
    std::atomic<uint16_t> port{0};
    // Guards counts, arrived, clientPorts and faults.
    mutable std::mutex mutex;
    // Keyed by the request target as sent, query included.
    std::map<std::string, size_t> counts;
    std::vector<std::string> arrived;
    std::set<int> clientPorts;
    std::map<int, ChartFault> faults;
};

// Looked up at each request, so a fault set while the site runs takes effect from the next page
// on.
ChartFault SampleSite::Impl::chartFault(int area) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = faults.find(area);
    return found == faults.end() ? ChartFault::None : found->second;
}

void SampleSite::Impl::route(httplib::Server& s) {
    using Request = httplib::Request;
    using Response = httplib::Response;
    // Runs before the routes are tried, so requests that match none are logged too. Unhandled lets
    // the routing go on as usual.
    s.set_pre_routing_handler([this](const Request& request, Response&) {
        std::lock_guard<std::mutex> lock(mutex);
        ++counts[request.target];
        arrived.push_back(request.target);
        clientPorts.insert(request.remote_port);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/", [this](const Request&, Response& r) { send(Reply::page(IndexPage::render(bases())), r); });
    s.Post("/asp/s_music.asp", [this](const Request& q, Response& r) { send(lyrics.search(q.body), r); });
    s.Get("/asp/lrc.asp", [this](const Request& q, Response& r) {
        send(lyrics.lrc(q.get_param_value("id"), bases()), r);
    });
    s.Get("/yueku/area.php", [this](const Request& q, Response& r) {
        send(chart.areaPage(areaNumber(q), chartFault(areaNumber(q))), r);
    });
    // The name in the path is one segment without a slash; its first group goes to the site as the
    // id.
    s.Get(R"(/yueku/m/([^/]+)\.html)", [this](const Request& q, Response& r) {
        send(chart.songPage(q.matches[1].str(), bases()), r);
    });
    s.Get(R"(/yueku/down/([^/]+)\.html)", [this](const Request& q, Response& r) {
        send(chart.downloadPage(q.matches[1].str(), bases()), r);
    });
    s.Get(R"(/yueku/s/([^/]+)\.html)", [this](const Request& q, Response& r) {
        send(chart.artistPage(q.matches[1].str(), bases()), r);
    });
    s.Get(R"(/photo/([^/]+)\.html)", [this](const Request& q, Response& r) {
        send(chart.photoPage(q.matches[1].str(), bases()), r);
    });
    s.Get(R"(/photos/([^/]+))", [this](const Request& q, Response& r) { send(chart.photo(q.matches[1].str()), r); });
    s.Get("/api/get", [this](const Request& q, Response& r) { send(lrclib.get(paramsOf(q)), r); });
    // The extra segment keeps this apart from /api/get, since a pattern has to match the whole
    // path.
    s.Get(R"(/api/get/([^/]+))", [this](const Request& q, Response& r) { send(lrclib.byId(q.matches[1].str()), r); });
    s.Get("/api/search", [this](const Request& q, Response& r) { send(lrclib.search(paramsOf(q)), r); });
    s.Post("/api/request-challenge", [this](const Request&, Response& r) { send(lrclib.requestChallenge(), r); });
    s.Post("/api/publish", [this](const Request& q, Response& r) {
        send(lrclib.publish(q.get_header_value("X-Publish-Token"), q.body), r);
    });
    // Matches the path itself and whatever lies below it after a slash, but not a longer name that
    // merely begins with it.
    const std::string closed = std::string(kFailedTransferPath) + "(/.*)?";
    s.Get(closed, [](const Request&, Response& r) { send(Reply::failedTransfer(), r); });
    s.Post(closed, [](const Request&, Response& r) { send(Reply::failedTransfer(), r); });
}

SampleSite::SampleSite(SampleSiteOptions options) : impl_(std::make_unique<Impl>(options)) {}

// The thread has to be joined before Impl goes, as destroying a joinable std::thread ends the
// program.
SampleSite::~SampleSite() { stop(); }

// Returns false when the site already runs or the port cannot be bound; a failed bind leaves Impl
// without a server, so start() can be tried again.
bool SampleSite::start(uint16_t port) {
    if (impl_->server) {
        return false;
    }
    auto server = std::make_unique<httplib::Server>();
    server->set_socket_options(reuseAddressOnly);
    // httplib takes ownership of the pool and deletes it when listening ends.
    server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Replies go out at once, and a client sends its next request on the same connection.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(kRequestsPerConnection);
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    impl_->route(*server);
    int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        return false;
    }
    // Stored before the thread starts, so the first page served already carries the right
    // addresses.
    impl_->port = static_cast<uint16_t>(bound);
    impl_->server = std::move(server);
    // The thread gets a plain pointer; impl_->server keeps the object alive until stop() has
    // joined the thread.
    impl_->thread = std::thread([server = impl_->server.get()] { server->listen_after_bind(); });
    // stop() only ends a server whose loop has begun; the socket already takes connections.
    while (!impl_->server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Does nothing when the site is not running, so the destructor may follow an explicit stop(). The
// order matters: the loop is told to end, open connections are released, the thread is joined, and
// only then is the server destroyed.
void SampleSite::stop() {
    if (!impl_->server) {
        return;
    }
    impl_->server->stop();
    // Needs the port, which is therefore cleared last. Without this step the join would wait for
    // idle connections to time out.
    stopReadingAcceptedConnections(impl_->port);  // idle kept-alive connections end now
    impl_->thread.join();
    impl_->server.reset();
    impl_->port = 0;
}

uint16_t SampleSite::port() const { return impl_->port; }

std::string SampleSite::lyricsBase() const { return impl_->bases().lyricsBase(); }

std::string SampleSite::chartBase() const { return impl_->bases().chartBase(); }

std::string SampleSite::imageBase() const { return impl_->bases().imageBase(); }

std::string SampleSite::lrclibBase() const { return impl_->bases().lrclibBase(); }

// The argument must be spelled as the client sent it, escapes and query order included; an unknown
// one gives 0.
size_t SampleSite::requestCount(const std::string& pathAndQuery) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto found = impl_->counts.find(pathAndQuery);
    return found == impl_->counts.end() ? 0 : found->second;
}

std::vector<std::string> SampleSite::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->arrived;
}

// Counts distinct client ports: ten requests over one kept-alive connection give 1, and so do two
// connections that happen to use the same port one after the other.
size_t SampleSite::connectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->clientPorts.size();
}

// Clears the request log only; chart faults that were set stay.
void SampleSite::resetCounts() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->counts.clear();
    impl_->arrived.clear();
    impl_->clientPorts.clear();
}

void SampleSite::setChartFault(int area, ChartFault fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults[area] = fault;
}

}  // namespace sample_site
