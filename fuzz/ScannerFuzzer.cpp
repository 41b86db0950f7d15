// The scanner steps, run by a small interpreter: the input is a list of steps (skip to, take,
// capture up to, set position), each with its marker, followed by the text they walk. Every step
// is checked against the three rules as the plug-ins rely on them, by a plain search.
#include "FuzzCheck.h"
#include "platform/text/Scanner.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

using fuzz::require;

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text at `at` begins with the marker, ASCII letters in any case.
bool beginsWith(std::string_view text, size_t at, std::string_view marker) {
    if (text.size() - at < marker.size()) return false;
    for (size_t i = 0; i < marker.size(); ++i) {
        if (lowered(text[at + i]) != lowered(marker[i])) return false;
    }
    return true;
}

// The first occurrence of the marker after `from` (not at it), or the end.
size_t nextAfter(std::string_view text, size_t from, std::string_view marker) {
    for (size_t at = from + 1; at < text.size(); ++at) {
        if (beginsWith(text, at, marker)) return at;
    }
    return text.size();
}

enum class Step { skipTo, take, captureUpTo, setPosition };

void run(platform::Scanner& scanner, std::string_view text, Step step, std::string_view marker, size_t place) {
    const size_t before = scanner.position();
    const bool blocked = before == text.size() || beginsWith(text, before, marker);
    switch (step) {
    case Step::skipTo: {
        const bool moved = scanner.skipTo(marker);
        require(moved == !blocked, "skip to fails exactly at the end or at the marker");
        require(scanner.position() == (moved ? nextAfter(text, before, marker) : before),
                "skip to stops at the next occurrence, or the end");
        break;
    }
    case Step::take: {
        const bool took = scanner.take(marker);
        require(took == beginsWith(text, before, marker), "take succeeds exactly at the marker");
        require(scanner.position() == before + (took ? marker.size() : 0), "take moves past the marker only");
        break;
    }
    case Step::captureUpTo: {
        const auto captured = scanner.captureUpTo(marker);
        require(captured.has_value() == !blocked, "capture fails where skip to fails");
        require(!captured || !captured->empty(), "a capture is never empty");
        require(!captured || *captured == text.substr(before, scanner.position() - before),
                "a capture is the text passed over");
        if (!captured) require(scanner.position() == before, "a failed capture leaves the cursor");
        break;
    }
    case Step::setPosition:
        scanner.setPosition(place);
        require(scanner.position() == std::min(place, text.size()), "the cursor is placed, at most at the end");
        break;
    }
    require(scanner.position() <= text.size(), "the cursor stays in the text");
    require(scanner.isAtEnd() == (scanner.position() == text.size()), "at the end means at the text's size");
    require(scanner.remaining() == text.substr(scanner.position()), "the rest is what follows the cursor");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    struct Planned {
        Step step;
        std::string marker;
        size_t place;
    };
    std::vector<Planned> steps(input.ConsumeIntegralInRange<size_t>(0, 48));
    for (Planned& planned : steps) {
        planned.step = static_cast<Step>(input.ConsumeIntegralInRange<int>(0, 3));
        planned.marker = input.ConsumeRandomLengthString(12);
        planned.place = input.ConsumeIntegral<uint16_t>();
    }
    const std::string text = input.ConsumeRemainingBytesAsString();
    platform::Scanner scanner(text);
    for (const Planned& planned : steps) run(scanner, text, planned.step, planned.marker, planned.place);
    return 0;
}
