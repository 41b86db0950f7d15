#include "ChineseNewYearDays.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace quillo {
namespace {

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
    if (std::size(table) != chineseNewYearTableLast - chineseNewYearTableFirst + 1) return false;
    for (size_t index = 0; index < std::size(table); ++index) {
        if (table[index].year != chineseNewYearTableFirst + static_cast<int>(index)) return false;
    }
    return true;
}
static_assert(holdsEveryYearInOrder());

}  // namespace

std::optional<MonthDay> chineseNewYearDay(int year) {
    if (year < chineseNewYearTableFirst || year > chineseNewYearTableLast) return std::nullopt;
    const NewYearDay& entry = table[year - chineseNewYearTableFirst];
    return MonthDay{entry.month, entry.day};
}

}  // namespace quillo
