/*
 * Reads one result row by running a fixed table of steps over the caller's scanner. Skips and
 * takes move the cursor from cell to cell, and captures put views of the page into the row's
 * members, so the page must outlive the row. Since the cursor stays where scan stopped, repeated
 * calls walk down the page.
 */
#include "MercuryResultRow.h"

#include "MercuryConstants.h"
#include "platform/text/ScanSteps.h"
#include "trv/HostStringServices.h"

#include <iterator>
#include <span>

namespace {

using RowStep = platform::ScanStep<MercuryResultRow>;

std::span<const RowStep> rowSteps() {
    using enum platform::ScanAction;
    constexpr std::string_view row = TRV_MERCURY_TAG_TUPLE_BEGIN;
    constexpr std::string_view td = TRV_MERCURY_TAG_HTML_TD_BEGIN;
    constexpr std::string_view rangle = TRV_MERCURY_TAG_HTML_RANGLE;
    constexpr std::string_view tdEnd = TRV_MERCURY_TAG_HTML_TD_END;
    // A skip stops in front of its marker and the take passes it; otherwise the next skip would
    // start on the same "<td". Cells that are read also skip to ">", because the opening tag may
    // carry attributes: <td width="5">Song</td> gives "Song". The closing "</td" does not contain
    // "<td", so it never counts as a new cell.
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
    // Keeps the step numbers in the table honest: adding or dropping a step stops the build.
    static_assert(std::size(steps) == 27);
    return steps;
}

}  // namespace

std::optional<MercuryResultRow> MercuryResultRow::scan(platform::Scanner& scanner) {
    MercuryResultRow row;
    // A half-filled row is dropped here, but the cursor is not put back, so the caller must move
    // it on before trying again.
    if (!platform::runScanSteps(rowSteps(), scanner, row)) return std::nullopt;
    return row;
}
