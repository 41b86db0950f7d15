#pragma once

#include <optional>

namespace quillo {

// A day of a Gregorian year; both count from 1.
struct MonthDay {
    int month;
    int day;
    bool operator==(const MonthDay&) const = default;
};

// The first year and the last that the table holds.
inline constexpr int chineseNewYearTableFirst = 1901;
inline constexpr int chineseNewYearTableLast = 2100;

// The first day of the first Chinese month in the Gregorian year, as the Hong Kong Observatory's
// conversion tables give it; none outside the table's years. ICU's calculation puts the day
// near a new moon close to midnight on the wrong side of it in some years (1954, 2027, 2030).
std::optional<MonthDay> chineseNewYearDay(int year);

}  // namespace quillo
