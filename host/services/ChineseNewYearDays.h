#pragma once

#include <optional>

namespace quillo {

// A day of a Gregorian year; both count from 1.
struct MonthDay {
    int month;
    int day;
    bool operator==(const MonthDay&) const = default;
};

// The first day of the first Chinese month in the Gregorian year, as the Hong Kong Observatory's
// conversion tables give it, for 1901 to 2100; none outside those years. ICU's calculation puts
// a new moon close to midnight in China on the wrong side of it in some years (1954, 2027, 2030).
std::optional<MonthDay> chineseNewYearDay(int year);

}  // namespace quillo
