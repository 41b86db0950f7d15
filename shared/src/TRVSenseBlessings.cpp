// The wording of the greeting lines, per country code.
#include "trv/TRVSense.h"

#include "platform/system/UserName.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

// Lines 2 to 4 of a greeting; line 1 is the salutation.
using Wishes = std::array<std::string_view, 3>;

struct Wording {
    int32_t code;
    Wishes wishes;
};

constexpr Wording birthdayWordings[] = {
    {1, {"今天是您的生日哦！", "Lumo祝您生日快乐！", "Happy birthday to you!"}},
    {2, {"今天是您的生日哦！", "Lumo祝您生日快樂！", "Happy birthday to you!"}},
    {7, {"今日はお誕生日！", "ハッピーバースデーしてね！", "Happy birthday to you!"}},
};
constexpr Wishes englishBirthday = {"Today is your birthday!", "Happy birthday to you!", "Yours, Quillo."};

constexpr Wording chineseNewYearWordings[] = {
    {1, {"今天是大年三十！", "Lumo给您拜年了！", "恭喜发财，身体健康！"}},
    {2, {"今天是大年三十！", "Lumo給您拜年了！", "恭喜發財，身體健康！"}},
};

constexpr Wording gregorianNewYearWordings[] = {
    {1, {"今天是元旦节！", "Lumo祝您新年快乐！", "Happy New Year!"}},
    {2, {"今天是元旦節！", "Lumo祝您新年快樂！", "Happy New Year!"}},
    {7, {"今日は、正月一日です。", "あけましておめでとう！", "Happy New Year!"}},
};
constexpr Wishes englishGregorianNewYear = {"Today is January 1st.", "Happy New Year!", "Yours, Quillo."};

template <size_t N>
std::optional<Wishes> wishesFor(const Wording (&wordings)[N], int32_t code) {
    for (const Wording& wording : wordings) {
        if (wording.code == code) return wording.wishes;
    }
    return std::nullopt;
}

// The salutation, "%@" being the name (the commas of the Chinese and Japanese are full-width).
std::string salutation(int32_t code, const std::string& name) {
    switch (code) {
    case 1:
    case 2: return "您好，" + name;
    case 7: return "こんにちは，" + name;
    default: return "Hello, " + name;
    }
}

// The four lines joined with "|" and split at every "|" again, so a name holding "|" gives
// more lines.
std::vector<std::string> greeting(const std::string& salutation, const Wishes& wishes) {
    std::string joined = salutation;
    for (std::string_view wish : wishes) joined.append("|").append(wish);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t bar = joined.find('|'); bar != std::string::npos; bar = joined.find('|', start)) {
        lines.push_back(joined.substr(start, bar - start));
        start = bar + 1;
    }
    lines.push_back(joined.substr(start));
    return lines;
}

}  // namespace

std::string TRVSense::loginName() const { return platform::currentUserName(); }

std::vector<std::string> TRVSense::birthdayBlessings() const {
    const int32_t code = systemCountryCode();
    return greeting(salutation(code, loginName()), wishesFor(birthdayWordings, code).value_or(englishBirthday));
}

std::vector<std::string> TRVSense::chineseNewYearBlessings() const {
    const int32_t code = systemCountryCode();
    const auto wishes = wishesFor(chineseNewYearWordings, code);
    if (!wishes) return {};  // only the Chinese wordings greet the Chinese New Year
    return greeting(salutation(code, loginName()), *wishes);
}

std::vector<std::string> TRVSense::gregorianNewYearBlessings() const {
    const int32_t code = systemCountryCode();
    return greeting(salutation(code, loginName()),
                    wishesFor(gregorianNewYearWordings, code).value_or(englishGregorianNewYear));
}
