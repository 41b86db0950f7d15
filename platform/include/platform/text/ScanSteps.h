#pragma once

#include "platform/text/Scanner.h"

#include <span>
#include <string_view>

namespace platform {

// A page read as a table of steps over a Scanner, each a line of the table, so that a page's
// recipe is data and every recipe runs the same way.
enum class ScanAction {
    skipTo,       // Scanner::skipTo the marker
    take,         // Scanner::take the marker
    captureUpTo,  // Scanner::captureUpTo the marker, into the step's field of the record
};

// One step; a capture goes into the `capture` field of the Record (none: it is dropped).
template <class Record>
struct ScanStep {
    ScanAction action;
    std::string_view marker;
    std::string_view Record::*capture = nullptr;
};

// Runs the steps from the scanner's cursor, in order; false at the first that fails, with the
// cursor left where it stopped and the fields captured until then kept.
template <class Record>
bool runScanSteps(std::span<const ScanStep<Record>> steps, Scanner& scanner, Record& record) {
    for (const ScanStep<Record>& step : steps) {
        switch (step.action) {
            case ScanAction::skipTo:
                if (!scanner.skipTo(step.marker)) return false;
                continue;
            case ScanAction::take:
                if (!scanner.take(step.marker)) return false;
                continue;
            case ScanAction::captureUpTo: break;
        }
        const auto captured = scanner.captureUpTo(step.marker);
        if (!captured) return false;
        if (step.capture) record.*step.capture = *captured;
    }
    return true;
}

}  // namespace platform
