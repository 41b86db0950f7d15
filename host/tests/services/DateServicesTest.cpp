#include "trv/HostDateServices.h"

#include "platform/settings/UserDefaults.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;
using platform::UserDefaults;

namespace {

// Fixes today through QUILLO_TODAY and gives back the environment and the defaults afterwards.
class DateServices : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("QUILLO_TODAY");
        if (saved != nullptr) previous = saved;
    }
    void TearDown() override {
        previous ? ::setenv("QUILLO_TODAY", previous->c_str(), 1) : ::unsetenv("QUILLO_TODAY");
        UserDefaults::standard().reset();
    }
    static void today(const char* date) { ::setenv("QUILLO_TODAY", date, 1); }

    std::optional<std::string> previous;
};

TEST_F(DateServices, BirthdayFromTheMonthAndDaySetting) {
    const struct {
        std::optional<json> birthday;
        const char* today;
        bool expected;
    } cases[] = {
        {"05-20", "2025-05-20", true},  {"05-20", "2025-05-21", false}, {"05-20", "2025-06-20", false},
        {"01-01", "2025-01-01", true},  {"12-31", "2024-12-31", true},  {"12-31", "2025-01-01", false},
        // 29 February is greeted on 28 February when the year has no 29th.
        {"02-29", "2027-02-28", true},  {"02-29", "2027-03-01", false}, {"02-29", "2028-02-28", false},
        {"02-29", "2028-02-29", true},  {"02-28", "2028-02-28", true},  {"02-28", "2028-02-29", false},
        // Malformed birthdays are no birthday.
        {"5-20", "2025-05-20", false},  {"05/20", "2025-05-20", false}, {"05-20 ", "2025-05-20", false},
        {"0520", "2025-05-20", false},  {"13-01", "2025-01-13", false}, {"00-10", "2025-01-10", false},
        {"02-30", "2025-03-02", false}, {"04-31", "2025-05-01", false}, {"04-00", "2025-03-31", false},
        {"", "2025-05-20", false},      {520, "2025-05-20", false},     {std::nullopt, "2025-05-20", false},
    };
    for (const auto& c : cases) {
        const std::string shown = c.birthday ? c.birthday->dump() : "absent";
        c.birthday ? UserDefaults::standard().set("birthday", *c.birthday) : UserDefaults::standard().remove("birthday");
        today(c.today);
        EXPECT_EQ(quillo::isTodayTheUsersBirthday(), c.expected) << shown << " on " << c.today;
    }
}

// The eves below are the dates the almanacs give.
TEST_F(DateServices, ChineseNewYearIsTheLastDayOfTheTwelfthMonth) {
    const struct {
        const char* today;
        bool expected;
    } cases[] = {
        {"2023-01-21", true},   // twelfth month of 29 days
        {"2024-02-09", true},   // twelfth month of 30 days
        {"2025-01-28", true},   {"2026-02-16", true},
        {"2034-02-18", true},   // after the leap eleventh month of 2033
        {"2024-02-10", false},  // the new year's first day
        {"2024-02-08", false},  {"2025-01-29", false}, {"2026-02-15", false},
        {"2025-12-31", false},  {"2026-01-01", false}, {"2024-01-10", false},  // the eleventh month's end
        // New moons just before midnight in China (1954, 2027) or just after it (2030), where
        // ICU's calculation is a day off.
        {"1954-02-02", true},   {"1954-02-03", false},
        {"2027-02-05", true},   {"2027-02-06", false},
        {"2030-02-02", true},   {"2030-02-03", false}, {"2030-02-01", false},
        // The first and last years of the table, and a new year on 1 February.
        {"1901-02-18", true},   {"1901-02-19", false}, {"2100-02-08", true},   {"2100-02-09", false},
        {"2003-01-31", true},   {"2003-02-01", false},
        // Beyond the table, ICU's calendar answers.
        {"1900-01-30", true},   {"1900-01-31", false}, {"1899-02-09", true},
        {"2101-01-28", true},   {"2101-01-29", false}, {"2200-02-14", true},   {"2200-02-15", false},
    };
    for (const auto& c : cases) {
        today(c.today);
        EXPECT_EQ(quillo::isTodayChineseNewYear(), c.expected) << c.today;
    }
}

// The eve of the year by ICU's Chinese calendar, looked up at noon in China: "MM-DD".
std::string eveByICU(int year) {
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
            gregorian.add(UCAL_DATE, -1, status);
            char text[32];
            std::snprintf(text, sizeof text, "%02d-%02d", gregorian.get(UCAL_MONTH, status) + 1, gregorian.get(UCAL_DATE, status));
            return text;
        }
    }
    return "none";
}

// The days of 1901-2100 greeted as the eve agree with ICU but where a new moon lies within
// minutes of midnight in China, which ICU's approximation puts on the other side of midnight.
TEST_F(DateServices, ChineseNewYearsEvesAgreeWithICUButForNewMoonsNearMidnight) {
    const std::map<int, std::string> evesApartFromICU = {{1954, "02-02"}, {2027, "02-05"}, {2030, "02-02"}};
    std::map<int, std::string> differing;
    for (int year = 1901; year <= 2100; ++year) {
        std::vector<std::string> eves;
        for (int day = 19; day <= 31 + 20; ++day) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, day <= 31 ? 1 : 2, day <= 31 ? day : day - 31);
            today(date);
            if (quillo::isTodayChineseNewYear()) eves.emplace_back(date + 5);
        }
        ASSERT_EQ(eves.size(), 1u) << year << ": " << testing::PrintToString(eves);
        if (eves.front() != eveByICU(year)) differing[year] = eves.front();
    }
    EXPECT_EQ(differing, evesApartFromICU);
}

TEST_F(DateServices, GregorianNewYearIsTheFirstOfJanuary) {
    const struct {
        const char* today;
        bool expected;
    } cases[] = {
        {"2025-01-01", true}, {"2000-01-01", true}, {"2024-12-31", false}, {"2025-01-02", false}, {"2025-02-01", false},
    };
    for (const auto& c : cases) {
        today(c.today);
        EXPECT_EQ(quillo::isTodayGregorianNewYear(), c.expected) << c.today;
    }
}

// The day is the user's local day: the eve holds in zones far east and far west of China.
TEST_F(DateServices, DaysAreTakenInTheLocalTimeZone) {
    const std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Shanghai", "UTC"}) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        today("2025-01-28");
        EXPECT_TRUE(quillo::isTodayChineseNewYear()) << zone;
        today("2025-01-27");
        EXPECT_FALSE(quillo::isTodayChineseNewYear()) << zone;
        today("2025-01-29");
        EXPECT_FALSE(quillo::isTodayChineseNewYear()) << zone;
    }
    icu::TimeZone::setDefault(*saved);
}

// The local day as the C library sees it, as "MM-DD", moved on by whole months (the day kept
// below 29 then, so that every month has it).
std::string localMonthDay(int monthsLater) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const int day = monthsLater == 0 ? local.tm_mday : std::min(local.tm_mday, 28);
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d", (local.tm_mon + monthsLater) % 12 + 1, day);
    return text;
}

TEST_F(DateServices, AMalformedTodayIsReportedAndTheRealDayTaken) {
    const std::string realDay = localMonthDay(0);
    const std::string halfAYearAway = localMonthDay(6);
    for (const char* malformed : {"2025-1-1", "2025-01-01x", "20250101", "2025-13-01", "2023-02-29", "0000-01-01", "tomorrow"}) {
        today(malformed);
        testing::internal::CaptureStderr();
        UserDefaults::standard().set("birthday", realDay);
        const bool onTheRealDay = quillo::isTodayTheUsersBirthday();
        UserDefaults::standard().set("birthday", halfAYearAway);
        const bool awayFromIt = quillo::isTodayTheUsersBirthday();
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(onTheRealDay) << malformed << ", birthday " << realDay;
        EXPECT_FALSE(awayFromIt) << malformed << ", birthday " << halfAYearAway;
        EXPECT_NE(message.find(std::string("QUILLO_TODAY='") + malformed + "'"), std::string::npos) << message;
        EXPECT_EQ(message.find("QUILLO_TODAY"), message.rfind("QUILLO_TODAY")) << "said once: " << message;
    }
    if (localMonthDay(0) != realDay) GTEST_SKIP() << "the day changed while the test ran";
}

}  // namespace
