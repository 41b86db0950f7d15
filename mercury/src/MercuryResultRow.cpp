#include "MercuryResultRow.h"

#include "MercuryConstants.h"
#include "platform/text/Scanner.h"
#include "trv/HostStringServices.h"

#include <iterator>
#include <span>

namespace {

enum class Action { skipTo, take, captureUpTo };

struct RowStep {
    Action action;
    std::string_view marker;
    std::string_view MercuryResultRow::*capture = nullptr;  // where a capture goes; none: dropped
};

std::span<const RowStep> rowSteps() {
    using enum Action;
    constexpr std::string_view row = TRV_MERCURY_TAG_TUPLE_BEGIN;
    constexpr std::string_view td = TRV_MERCURY_TAG_HTML_TD_BEGIN;
    constexpr std::string_view rangle = TRV_MERCURY_TAG_HTML_RANGLE;
    constexpr std::string_view tdEnd = TRV_MERCURY_TAG_HTML_TD_END;
    static const RowStep steps[] = {
        {skipTo, row},                                              // 1  the start of the row
        {skipTo, td}, {take, td},                                   // 2  cell 1
        {skipTo, td}, {take, td},                                   // 4  cell 2
        {skipTo, td}, {take, td},                                   // 6  cell 3
        {skipTo, td}, {skipTo, rangle}, {take, rangle},             // 8  cell 4
        {captureUpTo, tdEnd, &MercuryResultRow::title},             // 11 the title
        {skipTo, td}, {skipTo, rangle}, {take, rangle},             // 12 cell 5
        {captureUpTo, tdEnd},                                       // 15 the album, not used
        {skipTo, td}, {skipTo, rangle}, {take, rangle},             // 16 cell 6
        {captureUpTo, tdEnd, &MercuryResultRow::artist},            // 19 the artist
        {skipTo, td}, {take, td},                                   // 20 cell 7
        {skipTo, td}, {skipTo, rangle}, {take, rangle},             // 22 cell 8
        {captureUpTo, tdEnd, &MercuryResultRow::userInfo},          // 25 the user information
        {skipTo, TRV_MERCURY_TAG_HTML_LRC_URL_BEGIN},               // 26 the download path
        {captureUpTo, quillo::spaceString(), &MercuryResultRow::linkPath},  // 27 up to a space
    };
    static_assert(std::size(steps) == 27);
    return steps;
}

bool perform(const RowStep& step, platform::Scanner& scanner, MercuryResultRow& row) {
    switch (step.action) {
        case Action::skipTo: return scanner.skipTo(step.marker);
        case Action::take: return scanner.take(step.marker);
        case Action::captureUpTo: break;
    }
    const auto captured = scanner.captureUpTo(step.marker);
    if (!captured) return false;
    if (step.capture) row.*step.capture = *captured;
    return true;
}

}  // namespace

std::optional<MercuryResultRow> MercuryResultRow::scan(platform::Scanner& scanner) {
    MercuryResultRow row;
    for (const RowStep& step : rowSteps()) {
        if (!perform(step, scanner, row)) return std::nullopt;
    }
    return row;
}
