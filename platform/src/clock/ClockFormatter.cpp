#include "platform/clock/ClockFormatter.h"

#include <cmath>
#include <cstdio>

namespace platform {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `pos`; returns how many there were and their value.
size_t readDigits(std::string_view text, size_t pos, double& value) {
    size_t start = pos;
    value = 0.0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = value * 10.0 + (text[pos] - '0');
        ++pos;
    }
    return pos - start;
}

}  // namespace

std::optional<ClockPoint> ClockFormatter::parse(std::string_view text) const {
    double minutes = 0.0;
    size_t pos = readDigits(text, 0, minutes);
    if (pos == 0 || pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;

    double seconds = 0.0;
    size_t secondDigits = readDigits(text, pos, seconds);
    if (secondDigits == 0 || secondDigits > 2 || seconds >= 60.0) return std::nullopt;
    pos += secondDigits;

    double fraction = 0.0;
    if (format_ == Format::MinutesSecondsFraction) {
        if (pos >= text.size() || text[pos] != '.') return std::nullopt;
        ++pos;
        size_t fractionDigits = readDigits(text, pos, fraction);
        if (fractionDigits == 0 || fractionDigits > 3) return std::nullopt;
        pos += fractionDigits;
        fraction /= std::pow(10.0, static_cast<double>(fractionDigits));
    }
    if (pos != text.size()) return std::nullopt;
    return ClockPoint::atSeconds(minutes * 60.0 + seconds + fraction);
}

std::string ClockFormatter::format(ClockPoint point) const {
    double total = point.seconds();
    const char* sign = total < 0 ? "-" : "";
    long long hundredths = std::llround(std::fabs(total) * 100.0);
    if (format_ == Format::MinutesSeconds) hundredths = (hundredths / 100) * 100;
    long long minutes = hundredths / 6000;
    long long seconds = (hundredths / 100) % 60;
    long long fraction = hundredths % 100;
    char buffer[48];
    if (format_ == Format::MinutesSecondsFraction) {
        std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld.%02lld", sign, minutes, seconds, fraction);
    } else {
        std::snprintf(buffer, sizeof buffer, "%s%02lld:%02lld", sign, minutes, seconds);
    }
    return buffer;
}

}  // namespace platform
