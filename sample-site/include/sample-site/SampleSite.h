#pragma once

// An offline sample of the lyrics site, the chart site and its image host, and a stand-in for
// the open lyrics database's JSON API, served on 127.0.0.1.
// One server answers for all four sites whatever the Host header says; the bases below name
// them with *.localhost hosts, which libcurl resolves to 127.0.0.1 without DNS. Pages and LRC
// texts are GB18030, as on the real sites.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sample_site {

// What a region's chart page answers instead of its chart (see SampleSite::setChartFault).
enum class ChartFault {
    None,                     // the region's chart
    Empty,                    // a success with an empty body
    NoForms,                  // song rows, but none of the three list forms
    HotOnly,                  // the hot-song form and the end form, no new-song form
    NewOnlyWithoutHotMarker,  // the new-song form, running to the end of the page
    Fail,                     // a failed transfer: headers, then the connection closes mid-body
    Undecodable,              // bytes that are no GB18030
};

// The target the open lyrics database sets its publish challenges.
inline constexpr std::string_view kLrclibBaseTarget = "000000FF00000000000000000000000000000000000000000000000000000000";

struct SampleSiteOptions {
    size_t maxBenchRows = 20000;   // upper bound for the N of the search title "bench-rows-N"
    size_t benchChartSongs = 0;    // generated songs appended to every chart list (benchmarks)
    // The target of the database's publish challenges, 64 hex digits; the real server's by default.
    std::string lrclibChallengeTarget = std::string(kLrclibBaseTarget);
};

// Search titles with a fault behind them. The search key is "TITLE ARTIST"; for these titles
// the rows carry TITLE and the searched ARTIST, so they equal the searched song.
namespace search {
inline constexpr std::string_view kFailedTransfer = "fault-search-closed";      // the result page fails
inline constexpr std::string_view kEmptyPage = "fault-empty-page";              // empty body
inline constexpr std::string_view kUndecodablePage = "fault-undecodable-page";  // no GB18030
inline constexpr std::string_view kNoRows = "fault-no-rows";                    // a table without rows
inline constexpr std::string_view kRowMarkerFirst = "fault-row-marker-first";   // text begins with a row
inline constexpr std::string_view kDownloadClosed = "fault-download-closed";    // LRC transfer fails
inline constexpr std::string_view kDownloadMissing = "fault-download-missing";  // LRC path answers 404, empty
inline constexpr std::string_view kLrcUnparsable = "fault-lrc-unparsable";      // LRC with a broken tag run
// A row without download path, then a row titled "TITLE (Live)" with one.
inline constexpr std::string_view kRowWithoutLink = "fault-row-without-link";
// A row whose title cell is empty, then a good row.
inline constexpr std::string_view kEmptyTitle = "fault-empty-title";
// Two good rows; their LRC texts differ ("first" and "second" lines).
inline constexpr std::string_view kTwoRows = "fault-two-rows";
// "bench-rows-N": N good rows sharing one LRC text.
inline constexpr std::string_view kBenchRowsPrefix = "bench-rows-";
}  // namespace search

// Track names (track_name or q) for which the open lyrics database's stand-in answers /api/get
// and /api/search with a fault.
namespace lrclib {
inline constexpr std::string_view kOverloaded = "fault-overloaded";           // 503, Retry-After: 1, always
inline constexpr std::string_view kOverloadedOnce = "fault-overloaded-once";  // 503 the first time, then a record
inline constexpr std::string_view kServerError = "fault-server-error";        // 500
inline constexpr std::string_view kServerErrorOnce = "fault-server-error-once";  // 500 the first time, then a record
inline constexpr std::string_view kValidation = "fault-validation";           // 400 ValidationError
inline constexpr std::string_view kSlow = "fault-slow";                       // answers after 2.5 s
inline constexpr std::string_view kCut = "fault-cut";                         // the transfer breaks off
inline constexpr std::string_view kHuge = "fault-huge";                       // 3 MiB of JSON
inline constexpr std::string_view kWrongJson = "fault-wrong-json";            // JSON of another shape
}  // namespace lrclib

// Chart entries with a quirk, by song or artist id (paths /yueku/m/ID.html, /yueku/s/ID.html).
namespace chart {
inline constexpr std::string_view kSongWithoutDownUrl = "118007";      // song page lacks down_url
inline constexpr std::string_view kSongWithoutSongUrl = "128006";      // its download page lacks the address
inline constexpr std::string_view kSongWithFileDownUrl = "148006";     // down_url is file:///etc/passwd
inline constexpr std::string_view kArtistWithTwoPhotos = "2201";       // PNG link first, JPEG second
inline constexpr std::string_view kArtistWithoutImage = "2203";        // photo link, no <img src="
inline constexpr std::string_view kArtistOfThreeSongs = "2101";        // three chart songs share it
inline constexpr std::string_view kArtistWithoutPage = "2304";         // its page answers 404
}  // namespace chart

// Any path below this one answers with a failed transfer, on every site.
inline constexpr std::string_view kFailedTransferPath = "/fault/closed";

class SampleSite {
public:
    explicit SampleSite(SampleSiteOptions options = {});
    ~SampleSite();
    SampleSite(const SampleSite&) = delete;
    SampleSite& operator=(const SampleSite&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) and serves on a background thread.
    // False when the port cannot be bound or the site is already running.
    bool start(uint16_t port = 0);
    // Stops serving and waits for the server thread; safe to call when not running.
    void stop();
    // The bound port, 0 when not running.
    uint16_t port() const;

    std::string lyricsBase() const;  // "http://www.qianqian.localhost:PORT"
    std::string chartBase() const;   // "http://music.localhost:PORT"
    std::string imageBase() const;   // "http://img.localhost:PORT"
    std::string lrclibBase() const;  // "http://lrclib.localhost:PORT"

    // How many requests arrived for the path and query exactly as sent, e.g. "/yueku/area.php?area=1".
    size_t requestCount(const std::string& pathAndQuery) const;
    // The paths and queries of the requests that arrived, in order, as sent.
    std::vector<std::string> requests() const;
    // How many client connections have sent requests (told apart by their port).
    size_t connectionCount() const;
    // Forgets the requests and connections counted and listed.
    void resetCounts();

    // Makes the chart page of the area (1 to 4) answer with the fault; ChartFault::None restores it.
    void setChartFault(int area, ChartFault fault);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sample_site
