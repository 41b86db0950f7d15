#include "ChineseNewYearDays.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace quillo {
namespace {

constexpr int firstYear = 1901;
constexpr int lastYear = 2100;

struct NewYearDay {
    int16_t year;
    int8_t month;
    int8_t day;
};

constexpr NewYearDay table[] = {
#include "ChineseNewYearTable.inc"
};

// The lookup indexes by year, so the table must hold every year once, in order.
constexpr bool holdsEveryYearInOrder() {
    if (std::size(table) != lastYear - firstYear + 1) return false;
    for (size_t index = 0; index < std::size(table); ++index) {
        if (table[index].year != firstYear + static_cast<int>(index)) return false;
    }
    return true;
}
static_assert(holdsEveryYearInOrder());

}  // namespace

std::optional<MonthDay> chineseNewYearDay(int year) {
    if (year < firstYear || year > lastYear) return std::nullopt;
    const NewYearDay& entry = table[year - firstYear];
    return MonthDay{entry.month, entry.day};
}

}  // namespace quillo
