// The LRC parser and every query of the document on what it made, lines measured in the real
// fonts. Input: a few bytes of choices (offset, flags, indexes, lengths), then the LRC text.
#include "FuzzCheck.h"
#include "platform/clock/ClockFormatter.h"
#include "platform/log/SystemLog.h"
#include "platform/text/Scanner.h"
#include "trv/HostStringServices.h"
#include "trv/TRVLyrics.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

namespace {

using fuzz::require;

// What one run decides apart from the text. choose fills it once, and query reads the same
// position, index and length for the original, the copy and the greeting pass.
struct Choices {
    bool needsSpaces;
    bool ownOffset;    // parse(offset) rather than parse()
    double offset;     // any double, NaN and infinities included: the host may pass anything
    double duration;
    double position;
    uint32_t index;
    float length;
    bool bless;        // add lines as the greeting feature does, then parse again
};

// Every 64-bit pattern can come out, negative zero and subnormals too. The bits go through memcpy
// because reading an integer through a double pointer is undefined behaviour.
double anyDouble(FuzzedDataProvider& input) {
    const uint64_t bits = input.ConsumeIntegral<uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// FuzzedDataProvider takes these numbers from the end of the input, which leaves the front for the
// text. Changing their order or types gives saved inputs another meaning. Once the bytes run out a
// range yields its lower bound, so an empty input has a duration of -1.0 and a length of -100.
Choices choose(FuzzedDataProvider& input) {
    Choices choices{};
    choices.needsSpaces = input.ConsumeBool();
    choices.ownOffset = input.ConsumeBool();
    choices.bless = input.ConsumeBool();
    choices.offset = input.ConsumeBool() ? anyDouble(input) : input.ConsumeIntegral<int32_t>() / 1000.0;
    choices.duration = input.ConsumeIntegralInRange<int32_t>(-10, 100000) / 10.0;
    choices.position = input.ConsumeIntegralInRange<int32_t>(-1000, 100000) / 10.0;
    choices.index = input.ConsumeBool() ? UINT32_MAX : input.ConsumeIntegralInRange<uint32_t>(0, 64);
    choices.length = static_cast<float>(input.ConsumeIntegralInRange<int32_t>(-100, 4000));
    return choices;
}

void checkLines(const TRVLyrics& lyrics) {
    const TRVLyricsTupleList all = lyrics.allTuples();
    for (size_t i = 0; i < all.size(); ++i) {
        require(!all[i]->line().empty(), "a line without text holds one space");
        require(platform::ClockFormatter::isWithinRange(all[i]->time()), "every line time is one the clock can write");
        if (i > 0) require(!(all[i]->time() < all[i - 1]->time()), "lines are sorted by time");
    }
    const TRVLyricsTupleList noSpace = lyrics.noSpaceTuples();
    if (all.empty()) return;
    require(!noSpace.empty() && noSpace.front()->isBlank(), "the no-space list begins with the zero tuple");
    for (size_t i = 1; i < noSpace.size(); ++i) require(!noSpace[i]->isBlank(), "the no-space list has no blank line");
}

// The indexes tried are the first, the second, the chosen one and one past the end. Calls whose
// result is dropped only have to return without a crash.
void query(const TRVLyrics& lyrics, const Choices& choices) {
    const TRVLyricsTupleList active = lyrics.tuples();
    for (uint32_t index : {0u, 1u, choices.index, static_cast<uint32_t>(active.size())}) {
        const auto line = lyrics.tupleAtIndex(index);
        require((line != nullptr) == (index < active.size()), "tupleAtIndex answers exactly the indexes in range");
        const double after = lyrics.timeInternalAfterTupleAtIndex(index);
        // Both comparisons are needed: for UINT32_MAX, index + 1 wraps to 0 and looks in range
        // when there are lines, and only the second comparison catches it.
        if (index + 1 >= active.size() || index >= active.size()) require(after == -1.0, "no next line gives -1.0");
        lyrics.timeInternalSinceInterval(choices.position, index);
        const uint32_t byWidth = lyrics.linesToFitWithinRectWidth(index, choices.length);
        require(byWidth == lyrics.linesToFitWithinRectHeight(index, choices.length), "both fits count alike");
        require(byWidth <= active.size(), "no more lines fit than there are");
        if (choices.length <= 0.0f) require(byWidth == 0, "no line fits a length of 0 or less");
    }
    const uint32_t longest = lyrics.indexBeforeLongestInterval();
    // 0 is accepted on its own because an empty list has no index below its size.
    require(longest == 0 || longest < lyrics.allTuples().size(), "the longest pause follows a line");
    lyrics.totalTime();
    require(lyrics.widestLine() >= 0.0f, "widths are not negative");
    const float highest = lyrics.highestLine();
    require(highest >= 0.0f, "heights are not negative");
    require(highest == lyrics.thickestLine(), "thickness is height");
}

// Compares the text before and after updateRectifiedLyrics, which changes it in place, so the
// target calls this after its other checks.
void checkRectified(TRVLyrics& lyrics) {
    const double offset = lyrics.offset();
    const std::string before = lyrics.absoluteString().value_or("");
    lyrics.updateRectifiedLyrics();
    const std::string after = lyrics.absoluteString().value_or("");
    if (!TRVLyrics::isWritableOffset(offset)) {
        require(after == before, "an offset no tag can hold leaves the text as it was");
        return;
    }
    const size_t tag = before.find(TRV_LYRICS_OFFSET_START_TAG);
    if (tag == std::string::npos) {
        require(after.ends_with(before), "a new offset tag goes before the whole old text");
    } else {
        const size_t value = tag + TRV_LYRICS_OFFSET_START_TAG.size();
        const size_t close = before.find(TRV_LYRICS_END_TAG, value);
        // Without a closing tag nothing marks where the old value ends, so everything after the
        // opening must survive. With one, an old value of 500 may be replaced, while the text up
        // to it and from the closing tag on must stay.
        const std::string kept = close == std::string::npos ? before.substr(value) : before.substr(close);
        require(after.starts_with(before.substr(0, value)) && after.ends_with(kept),
                "only the value of the first offset tag changes");
    }
    // Read back only when the first opening in any case is the one rewritten.
    platform::Scanner caseBlind(after);
    // The result can be dropped: skipTo fails and stays at 0 when the text begins with the tag,
    // and 0 is then the right answer. If the text has no exact tag, find gives npos, which no
    // cursor position equals.
    caseBlind.skipTo(TRV_LYRICS_OFFSET_START_TAG);
    const bool sameTag = caseBlind.position() == after.find(TRV_LYRICS_OFFSET_START_TAG);
    if (sameTag && std::isfinite(offset) && std::fabs(offset) < 1e9) {
        // Rounding to milliseconds loses at most half of one: 1.2344 read back as 1.234 is off by
        // 0.0004.
        require(std::fabs(lyrics.parseOffset() - offset) <= 0.0005 + 1e-9,
                "the offset written back reads the same to the nearest millisecond");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::SystemLog::Capture quiet;  // describe() must not flood the system log
    FuzzedDataProvider input(data, size);
    const Choices choices = choose(input);
    const std::string text = input.ConsumeRemainingBytesAsString();

    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(text);
    lyrics->setNeedsSpaces(choices.needsSpaces);
    lyrics->setDuration(choices.duration);
    const bool parsed = choices.ownOffset ? lyrics->parse(choices.offset) : lyrics->parse();
    const int32_t state = lyrics->state();
    if (!parsed) {
        require(state == TRV_LYRICS_STATE_INVALID || state == TRV_LYRICS_STATE_CANNOT_PARSE ||
                    state == TRV_LYRICS_STATE_INVALID_TIME_FORMAT,
                "a refused text says why");
    } else if (!lyrics->allTuples().empty()) {
        // A parse can succeed without finding a line; its state is then left unchecked.
        require(state == TRV_LYRICS_STATE_OKAY, "a parse that found lines is okay");
    }
    require(lyrics->isLyricsValid() || !parsed, "only a valid text parses");
    lyrics->tidiedAbsoluteString();
    lyrics->parseOffset();
    checkLines(*lyrics);
    query(*lyrics, choices);

    const auto copy = lyrics->copy();
    require(copy->allTuples().size() == lyrics->tuples().size(), "a copy holds the active lines");
    query(*copy, choices);

    if (choices.bless) {
        // With another zero tuple among the lines, checkLines tests that the no-space list still
        // has a single blank, at its front. The starred line is asked for between -100 and 10000
        // seconds.
        lyrics->addTuplesAndResort({TRVLyricsTuple::tupleWithTime(platform::ClockPoint::atSeconds(choices.position), "*"),
                                    TRVLyricsTuple::zeroTuple()});
        checkLines(*lyrics);
        query(*lyrics, choices);
        if (lyrics->parse()) checkLines(*lyrics);
    }
    checkRectified(*lyrics);
    lyrics->describe();
    return 0;
}
