#include "services/ChineseNewYearDays.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>
#include <set>

namespace {

using quillo::chineseNewYearDay;
using quillo::MonthDay;

// The day ICU's Chinese calendar opens the first month in the year, looked up at noon in China.
std::optional<MonthDay> newYearDayByICU(int year) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(icu::TimeZone::createTimeZone("GMT+08:00"), status);
    std::unique_ptr<icu::Calendar> chinese(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("GMT+08:00"), icu::Locale("root@calendar=chinese"), status));
    for (int day = 1; day <= 60 && U_SUCCESS(status); ++day) {
        gregorian.clear();
        gregorian.set(year, UCAL_JANUARY, day, 12, 0, 0);
        chinese->setTime(gregorian.getTime(status), status);
        if (chinese->get(UCAL_MONTH, status) == 0 && chinese->get(UCAL_DATE, status) == 1 &&
            chinese->get(UCAL_IS_LEAP_MONTH, status) == 0) {
            return MonthDay{gregorian.get(UCAL_MONTH, status) + 1, gregorian.get(UCAL_DATE, status)};
        }
    }
    return std::nullopt;
}

// The table and ICU agree but where a new moon lies within minutes of midnight in China, which
// ICU's approximation puts on the other side of midnight.
TEST(ChineseNewYearDays, AgreeWithICUButForNewMoonsNearMidnight) {
    const std::set<int> icuDayOff = {1954, 2027, 2030};
    std::set<int> differing;
    for (int year = quillo::chineseNewYearTableFirst; year <= quillo::chineseNewYearTableLast; ++year) {
        const auto day = chineseNewYearDay(year);
        const auto byICU = newYearDayByICU(year);
        ASSERT_TRUE(day && byICU) << year;
        EXPECT_TRUE((day->month == 1 && day->day >= 21) || (day->month == 2 && day->day <= 20))
            << year << ": " << day->month << "-" << day->day;
        if (*day != *byICU) differing.insert(year);
    }
    EXPECT_EQ(differing, icuDayOff);
}

TEST(ChineseNewYearDays, TheTableHoldsTheYears1901To2100) {
    const struct {
        int year;
        std::optional<MonthDay> day;
    } cases[] = {
        {1900, std::nullopt},     {1901, MonthDay{2, 19}}, {1954, MonthDay{2, 3}},  {2027, MonthDay{2, 6}},
        {2030, MonthDay{2, 3}},   {2100, MonthDay{2, 9}},  {2101, std::nullopt},    {0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(chineseNewYearDay(c.year), c.day) << c.year;
}

}  // namespace
