#include "trv/HostDateServices.h"

#include "ChineseNewYearDays.h"
#include "HostSettings.h"
#include "platform/settings/UserDefaults.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {
namespace {

// A day of the Gregorian calendar in the user's local time zone; month and day count from 1.
struct CivilDate {
    int year;
    int month;
    int day;
};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The number held by exactly `digits` ASCII digits at `start`, or none.
std::optional<int> digitsAt(std::string_view text, size_t start, size_t digits) {
    if (text.size() < start + digits) return std::nullopt;
    int value = 0;
    for (char c : text.substr(start, digits)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "MM-DD" as a month and a day that some year has (so 02-29 is one, 02-30 is not).
std::optional<CivilDate> parseMonthDay(std::string_view text) {
    const auto month = digitsAt(text, 0, 2);
    const auto day = digitsAt(text, 3, 2);
    if (text.size() != 5 || text[2] != '-' || !month || !day) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(2000, *month)) return std::nullopt;
    return CivilDate{0, *month, *day};
}

// "YYYY-MM-DD" as a date of the Gregorian calendar.
std::optional<CivilDate> parseDate(std::string_view text) {
    const auto year = digitsAt(text, 0, 4);
    if (text.size() != 10 || text[4] != '-' || !year || *year < 1) return std::nullopt;
    const auto monthDay = parseMonthDay(text.substr(5));
    if (!monthDay || monthDay->day > daysInMonth(*year, monthDay->month)) return std::nullopt;
    return CivilDate{*year, monthDay->month, monthDay->day};
}

// A Gregorian calendar in the user's local time zone (ICU's default zone).
std::unique_ptr<icu::Calendar> localGregorian() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

// Says once per value that QUILLO_TODAY is not a date, so the three tests of one start do not
// repeat it.
void warnMalformedToday(const std::string& value) {
    static std::mutex lock;
    static std::string warned;
    std::lock_guard guard(lock);
    if (value == warned) return;
    warned = value;
    std::cerr << "quillo: ignoring QUILLO_TODAY='" << value << "': expected a date YYYY-MM-DD\n";
}

// Today: the date QUILLO_TODAY names when it is well formed, else the local date of now.
std::optional<CivilDate> today() {
    if (const char* fixed = std::getenv("QUILLO_TODAY"); fixed != nullptr && *fixed != '\0') {
        if (const auto date = parseDate(fixed)) return date;
        warnMalformedToday(fixed);
    }
    const auto calendar = localGregorian();
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const CivilDate date{calendar->get(UCAL_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                         calendar->get(UCAL_DATE, status)};
    if (U_FAILURE(status)) return std::nullopt;
    return date;
}

// The day's Chinese calendar, set to its local noon, or none when ICU cannot make one.
std::unique_ptr<icu::Calendar> chineseCalendarOn(const CivilDate& date) {
    const auto gregorian = localGregorian();
    if (!gregorian) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    gregorian->set(date.year, date.month - 1, date.day, 12, 0, 0);
    const UDate noon = gregorian->getTime(status);
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(icu::Locale("root@calendar=chinese"), status));
    if (U_FAILURE(status) || !chinese) return nullptr;
    chinese->setTime(noon, status);
    if (U_FAILURE(status)) return nullptr;
    return chinese;
}

// Whether the Chinese calendar stands in the given month (1 to 12), not in a leap month.
bool isInChineseMonth(const icu::Calendar& chinese, int month, UErrorCode& status) {
    return chinese.get(UCAL_MONTH, status) == month - 1 && chinese.get(UCAL_IS_LEAP_MONTH, status) == 0;
}

// ICU's answer: the last day of the twelfth month is the one whose next day opens the first.
bool isChineseNewYearsEveByICU(const CivilDate& date) {
    const auto chinese = chineseCalendarOn(date);
    if (!chinese) return false;
    UErrorCode status = U_ZERO_ERROR;
    if (!isInChineseMonth(*chinese, 12, status)) return false;
    chinese->add(UCAL_DATE, 1, status);
    const bool newYearTomorrow = isInChineseMonth(*chinese, 1, status) && chinese->get(UCAL_DATE, status) == 1;
    return newYearTomorrow && U_SUCCESS(status);
}

MonthDay nextDay(const CivilDate& date) {
    if (date.day < daysInMonth(date.year, date.month)) return {date.month, date.day + 1};
    return {date.month % 12 + 1, 1};
}

}  // namespace

bool isTodayTheUsersBirthday() {
    const auto& defaults = platform::UserDefaults::standard();
    const auto birthday = parseMonthDay(defaults.string(std::string(settings::birthday.key)).value_or(""));
    const auto date = today();
    if (!birthday || !date) return false;
    if (birthday->month == 2 && birthday->day == 29 && !isLeapYear(date->year)) {
        return date->month == 2 && date->day == 28;
    }
    return date->month == birthday->month && date->day == birthday->day;
}

bool isTodayChineseNewYear() {
    const auto date = today();
    if (!date) return false;
    // The new year falls in late January or February, so its eve is in the same year.
    if (const auto newYear = chineseNewYearDay(date->year)) return nextDay(*date) == *newYear;
    return isChineseNewYearsEveByICU(*date);
}

bool isTodayGregorianNewYear() {
    const auto date = today();
    return date && date->month == 1 && date->day == 1;
}

}  // namespace quillo
