/*
 * Converts between clock texts such as "1:05.25" and points in time, with the format deciding
 * whether a fraction is present. Parsing is strict: it walks the text once from left to right and
 * yields none unless every character fits and the result is in range. Formatting accepts any
 * point, limits its size to that same range and works in whole hundredths of a second.
 */
#include "platform/clock/ClockFormatter.h"

#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `pos`; returns how many there were and their value.
size_t readDigits(std::string_view text, size_t pos, double& value) {
    // The value is a double, so a very long run of digits grows large instead of overflowing an
    // integer; parse's range check then refuses it.
    size_t start = pos;
    value = 0.0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = value * 10.0 + (text[pos] - '0');
        ++pos;
    }
    return pos - start;
}

// 7 gives "07" and 123 gives "123". The buffer of 24 holds any long long, sign included.
void appendTwoDigitsAtLeast(std::string& text, long long value) {
    if (value >= 0 && value < 100) {  // all but long minutes
        const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        text.append(digits, 2);
        return;
    }
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::optional<ClockPoint> ClockFormatter::parse(std::string_view text) const {
    double minutes = 0.0;
    size_t pos = readDigits(text, 0, minutes);
    if (pos == 0 || pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;

    double seconds = 0.0;
    size_t secondDigits = readDigits(text, pos, seconds);
    // One digit is enough, so "1:5" is 65 seconds, while "1:60" is refused.
    if (secondDigits == 0 || secondDigits > 2 || seconds >= 60.0) return std::nullopt;
    pos += secondDigits;

    double fraction = 0.0;
    if (format_ == Format::MinutesSecondsFraction) {
        if (pos >= text.size() || text[pos] != '.') return std::nullopt;
        ++pos;
        size_t fractionDigits = readDigits(text, pos, fraction);
        if (fractionDigits == 0 || fractionDigits > 3) return std::nullopt;
        pos += fractionDigits;
        // Indexed by the number of digits read, so leading zeros count: "5" is 0.5, "05" is 0.05
        // and "125" is 0.125.
        constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0};  // std::pow costs more than the rest
        fraction /= scales[fractionDigits];
    }
    // Anything left over is refused, such as the ".5" of "1:05.5" when the format has no fraction.
    if (pos != text.size()) return std::nullopt;
    const ClockPoint point = ClockPoint::atSeconds(minutes * 60.0 + seconds + fraction);
    if (!isWithinRange(point)) return std::nullopt;
    return point;
}

// The limit applies to both signs, and NaN fails the comparison, so it counts as out of range.
bool ClockFormatter::isWithinRange(ClockPoint point) {
    return std::fabs(point.seconds()) <= maximumSeconds;
}

std::string ClockFormatter::format(ClockPoint point) const {
    std::string text;
    appendFormatted(text, point);
    return text;
}

void ClockFormatter::appendFormatted(std::string& text, ClockPoint point) const {
    double total = point.seconds();
    // fmin also takes NaN to the end of the range, so llround never overflows.
    long long hundredths = std::llround(std::fmin(std::fabs(total), maximumSeconds) * 100.0);
    // Cuts the hundredths off instead of rounding to the nearest second: 59.99 shows as 00:59.
    if (format_ == Format::MinutesSeconds) hundredths = (hundredths / 100) * 100;
    // Splitting after rounding lets the carry reach the minutes: 59.996 becomes 6000 hundredths
    // and prints 01:00.00, never 00:60.00. Likewise 75.25 becomes 7525, which splits into 1, 15
    // and 25.
    long long minutes = hundredths / 6000;
    long long seconds = (hundredths / 100) % 60;
    long long fraction = hundredths % 100;
    // As "%02lld:%02lld.%02lld" would write it; snprintf made printing many lines slow.
    if (total < 0) text += '-';
    appendTwoDigitsAtLeast(text, minutes);
    text += ':';
    appendTwoDigitsAtLeast(text, seconds);
    if (format_ == Format::MinutesSecondsFraction) {
        text += '.';
        appendTwoDigitsAtLeast(text, fraction);
    }
}

}  // namespace platform
