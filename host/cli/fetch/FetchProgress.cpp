/*
 * Builds one status line from the tally and redraws it in place. update() limits how often that
 * happens and remembers the text drawn in shown_, which above() uses to restore the line and
 * clear() to know whether there is one to erase.
 */
#include "cli/fetch/FetchProgress.h"

#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"

#include <cstdio>

namespace quillo::cli {
namespace {

constexpr const char* kClearLine = "\r\x1b[K";

// At most `columns` characters of the text, counting each code point as one column.
std::string cut(const std::string& text, size_t columns) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so a cut never splits a
        // character: "é!" at one column keeps both bytes of "é".
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && count++ == columns) return text.substr(0, at);
    }
    return text;
}

std::string clock(std::chrono::seconds seconds) {
    char text[32];
    const long long s = seconds.count();
    // 75 gives "1:15" and 3725 gives "1:02:05".
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    }
    return text;
}

}  // namespace

void FetchProgress::update(const fetch::FetchTally& tally, const std::filesystem::path& current) {
    const auto now = Clock::now();
    if (now < nextDue()) return;
    // The last column stays free so that the terminal does not wrap the line, which a carriage
    // return could not undo.
    const std::string line = cut(text(tally, current, now), TerminalSession::columns() - 1u);
    // Set even when the text turns out unchanged, else nextDue() would stay in the past and a loop
    // waiting for it would not sleep.
    drawn_ = now;
    if (line == shown_) return;
    TerminalSession::write(kClearLine + line);
    shown_ = line;
}

void FetchProgress::above(const std::string& line) {
    TerminalSession::write(kClearLine + line + "\n" + shown_);
}

void FetchProgress::clear() {
    if (!shown_.empty()) TerminalSession::write(kClearLine);
    // Forgetting the text makes a later update() draw even an identical line.
    shown_.clear();
}

std::string FetchProgress::text(const fetch::FetchTally& tally, const std::filesystem::path& current,
                                Clock::time_point now) const {
    char counts[160];
    std::snprintf(counts, sizeof counts, "synced %zu, plain %zu, instr. %zu, missed %zu, skipped %zu, failed %zu | %.1f/s",
                  tally.synced(), tally.plain(), tally.instrumental(), tally.missed(), tally.skipped(), tally.failed(),
                  tally.rate(now));
    std::string line = std::to_string(tally.done()) + (total_ ? "/" + std::to_string(total_) : "") + " | " + counts;
    if (const auto left = tally.timeLeft(total_, now); left && total_) line += ", " + clock(*left) + " left";
    if (!current.empty()) line += " | " + TerminalText::shown(current.filename().string());
    return line;
}

}  // namespace quillo::cli
