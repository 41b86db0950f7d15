/*
 * Answers the lyrics database's API calls with JSON replies built from an in-memory catalogue.
 * Lookups by fields and searches first pass through the fault names, and go on to the catalogue
 * when no fault reply comes back. Publishing takes two steps: a challenge is issued, then a token
 * that redeems it must come with the record, which is checked and completed before it is stored.
 * The counts behind the faults that happen once are shared by both kinds of lookup and have a lock
 * of their own here.
 */
#include "LrclibApi.h"

#include "sample-site/SampleSite.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

namespace sample_site {
namespace {

constexpr size_t kSearchLimit = 20;
constexpr auto kSlowAnswer = std::chrono::milliseconds(2500);
constexpr size_t kHugeBytes = 3 * 1024 * 1024;
constexpr const char* kJson = "application/json";

Reply jsonText(int status, std::string body) {
    // The reply is built first and its status set afterwards, so the same helper serves successes
    // and errors.
    Reply reply = Reply::bytes(std::move(body), kJson);
    reply.status = status;
    return reply;
}

Reply json(int status, const nlohmann::json& value) { return jsonText(status, value.dump()); }

Reply problem(int status, const char* name, const char* message) {
    return json(status, {{"statusCode", status}, {"name", name}, {"message", message}});
}

Reply notFound() { return problem(404, "TrackNotFound", "Failed to find specified track"); }

Reply invalid(const char* message) { return problem(400, "ValidationError", message); }

// An empty field counts as none, as the server takes it.
std::optional<std::string> param(const LrclibApi::Params& params, const char* name) {
    const auto found = params.find(name);
    // The value is copied out, so the result does not depend on the map.
    return found == params.end() || found->second.empty() ? std::nullopt : std::optional(found->second);
}

// A whole or decimal number of seconds within 1 to 3600; none otherwise.
std::optional<double> duration(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "60s" fails. The range test is written as a negation
    // because from_chars also accepts "nan", for which both comparisons are false.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 1 && value <= 3600)) return std::nullopt;
    return value;
}

// A synced record for a fault name that answers after all.
nlohmann::json recordFor(const std::string& track, const std::string& artist) {
    std::string synced, plain;
    for (int line = 0; line < 10; ++line) {
        const std::string text = "After the storm, line " + std::to_string(line + 1);
        synced += "[00:" + std::string(line < 5 ? "0" : "") + std::to_string(line * 2) + ".00] " + text + "\n";
        plain += text + "\n";
    }
    return {{"id", 900},        {"trackName", track},     {"artistName", artist}, {"albumName", "Faults"},
            {"duration", 60.0}, {"instrumental", false}, {"plainLyrics", plain},  {"syncedLyrics", synced}};
}

Reply huge() {
    // The filler alone is 3 * 1024 * 1024 = 3145728 bytes, so the body is slightly larger than
    // that, and it is still well-formed JSON.
    std::string body = "[{\"id\":1,\"trackName\":\"" + std::string(kHugeBytes, 'x') + "\"}]";
    return jsonText(200, std::move(body));
}

}  // namespace

LrclibApi::LrclibApi(std::string challengeTarget) : challenges_(std::move(challengeTarget)) {}

bool LrclibApi::firstTime(const std::string& key) {
    std::lock_guard lock(mutex_);
    // A new key starts at 0, and the post-increment compares the old count. Test and increment
    // happen under one lock, so of two simultaneous requests with the same key just one gets true.
    return seen_[key]++ == 0;
}

std::optional<Reply> LrclibApi::faultAnswer(const Params& params) {
    // track_name wins over q. An empty track_name counts as absent, so q is then used.
    const std::string track = param(params, "track_name").value_or(param(params, "q").value_or(""));
    const std::string artist = param(params, "artist_name").value_or("");
    // The order of the conditions matters: firstTime counts a request, so it runs just for the
    // name that fails once. The key joins track and artist, so a different artist gets a first
    // failure of its own, and a get followed by a search for the same pair counts as two requests.
    if (track == lrclib::kOverloaded || (track == lrclib::kOverloadedOnce && firstTime(track + "\n" + artist))) {
        Reply reply = problem(503, "ServerOverloaded", "The server is overloaded, please try again later");
        reply.headers.emplace_back("Retry-After", "1");
        return reply;
    }
    // Reached from the second request for the pair on, as the first one has returned above.
    if (track == lrclib::kOverloadedOnce) return json(200, recordFor(track, artist));
    if (track == lrclib::kServerError || (track == lrclib::kServerErrorOnce && firstTime(track + "\n" + artist))) {
        return problem(500, "InternalServerError", "Something went wrong");
    }
    if (track == lrclib::kServerErrorOnce) return json(200, recordFor(track, artist));
    if (track == lrclib::kValidation) return invalid("track_name is not valid");
    if (track == lrclib::kCut) return Reply::failedTransfer();
    if (track == lrclib::kHuge) return huge();
    if (track == lrclib::kWrongJson) return json(200, {{"unexpected", true}, {"id", "seven"}});
    // This holds up the calling thread with no lock taken, then falls through to the ordinary
    // lookup, so the slow name can still end in a 404 or an empty list.
    if (track == lrclib::kSlow) std::this_thread::sleep_for(kSlowAnswer);
    return std::nullopt;
}

Reply LrclibApi::get(const Params& params) {
    // Faults come before validation, so a fault name gets its answer even without an artist_name.
    if (auto fault = faultAnswer(params)) return *fault;
    const auto track = param(params, "track_name"), artist = param(params, "artist_name");
    if (!track || !artist) return invalid("track_name and artist_name are required");
    LrclibCatalogue::Get query{*track, *artist, param(params, "album_name"), std::nullopt};
    if (const auto text = param(params, "duration")) {
        query.duration = duration(*text);
        // An absent duration leaves the filter off, whereas one that cannot be read is refused
        // instead of being ignored.
        if (!query.duration) return invalid("duration must be between 1 and 3600");
    }
    const auto record = catalogue_.get(query);
    return record ? json(200, *record) : notFound();
}

Reply LrclibApi::byId(std::string_view id) const {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // An id that is empty, too large for 64 bits or followed by other characters, such as "12a",
    // is answered like an unknown one, with 404 and not 400.
    if (error != std::errc() || end != id.data() + id.size()) return notFound();
    const auto record = catalogue_.byId(number);
    return record ? json(200, *record) : notFound();
}

Reply LrclibApi::search(const Params& params) {
    if (auto fault = faultAnswer(params)) return *fault;
    const LrclibCatalogue::Search query{param(params, "q"), param(params, "track_name"), param(params, "artist_name"),
                                        param(params, "album_name")};
    // An artist or album alone is not enough to search by; the answer is then an empty list with
    // status 200, not an error.
    if (!query.q && !query.track) return json(200, nlohmann::json::array());
    return json(200, catalogue_.search(query, kSearchLimit));
}

Reply LrclibApi::requestChallenge() { return jsonText(200, challenges_.issue()); }

Reply LrclibApi::publish(std::string_view token, std::string_view body) {
    // The token is checked before the body is looked at, so a bad token with a malformed body
    // yields the token error.
    if (!challenges_.redeem(token)) return problem(400, "IncorrectPublishTokenError", "The provided publish token is incorrect");
    // With exceptions turned off, malformed JSON gives a discarded value. That is no object, so
    // the checks below refuse it like a record with missing fields.
    const nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
    const auto text = [&](const char* key) { return record.is_object() && record.contains(key) && record[key].is_string(); };
    // contains must come before record["duration"], because the const operator[] may not be used
    // for a missing key.
    if (!text("trackName") || !text("artistName") || !text("albumName") || !record.contains("duration") ||
        !record["duration"].is_number()) {
        return invalid("trackName, artistName, albumName and duration are required");
    }
    nlohmann::json stored = record;
    stored["instrumental"] = false;
    for (const char* key : {"plainLyrics", "syncedLyrics"}) {
        // Lyrics that are missing or not a string become null, so a stored record has both keys.
        if (!text(key)) stored[key] = nullptr;
    }
    catalogue_.add(std::move(stored));
    // The braces make an empty string here, so the 201 goes out without a body.
    return jsonText(201, {});
}

}  // namespace sample_site
