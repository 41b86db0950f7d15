#pragma once

#include "platform/clock/ClockFormatter.h"
#include "platform/net/URL.h"
#include "trv/TRVLyricsTuple.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Scanner;
}

// Lyrics states: each the index of its localisation key in TRVLyrics::states().
inline constexpr int32_t TRV_LYRICS_STATE_OKAY = 0;
inline constexpr int32_t TRV_LYRICS_STATE_USELESS = 1;
inline constexpr int32_t TRV_LYRICS_STATE_INVALID = 2;
inline constexpr int32_t TRV_LYRICS_STATE_RETRIEVING = 3;
inline constexpr int32_t TRV_LYRICS_STATE_CANNOT_RETRIEVE = 4;
inline constexpr int32_t TRV_LYRICS_STATE_CANNOT_PARSE = 5;
inline constexpr int32_t TRV_LYRICS_STATE_INVALID_TIME_FORMAT = 6;
inline constexpr int32_t TRV_LYRICS_STATE_UNKNOWN = 7;

// Markers of the LRC text.
inline constexpr std::string_view TRV_LYRICS_START_TAG = "[";
inline constexpr std::string_view TRV_LYRICS_END_TAG = "]";
inline constexpr std::string_view TRV_LYRICS_FIRST_START_TAG = "[0";
inline constexpr std::string_view TRV_LYRICS_OFFSET_START_TAG = "[offset:";

// The largest offset, either way, in whole milliseconds: 2^53, up to which a double holds every
// whole number, so the tag's value reads back as written. It is far beyond any song.
inline constexpr double TRV_LYRICS_OFFSET_MAXIMUM_MILLISECONDS = 9007199254740992.0;

// One lyrics document: the LRC text, where it came from, the lines parsed from it and what
// became of it. Always held by shared_ptr. Every accessor is atomic; parsing and adding lines
// expect one thread at a time.
class TRVLyrics {
public:
    TRVLyrics();

    // A new document: state unknown, no text, no lines.
    static std::shared_ptr<TRVLyrics> lyrics();
    // The localisation keys of the eight states, in state order.
    static const std::vector<std::string>& states();
    // The key of the state; a value outside 0..7 gives the key of the unknown state.
    static std::string describeState(int32_t state);
    // Whether an offset of these seconds can be written as an offset tag: finite, and within
    // TRV_LYRICS_OFFSET_MAXIMUM_MILLISECONDS once rounded to whole milliseconds.
    static bool isWritableOffset(double seconds);

    // A new document with this one's fields; it shares the lines, and its `tuples` field holds
    // this one's active line list.
    std::shared_ptr<TRVLyrics> copy() const;

    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    double offset() const { return offset_; }
    void setOffset(double offset) { offset_ = offset; }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    bool isIntact() const { return isIntact_; }
    void setIsIntact(bool isIntact) { isIntact_ = isIntact; }
    bool needsSpaces() const { return needsSpaces_; }
    void setNeedsSpaces(bool needsSpaces) { needsSpaces_ = needsSpaces; }

    std::optional<std::string> absoluteString() const;
    void setAbsoluteString(std::optional<std::string> text);
    std::optional<platform::URL> url() const;
    void setUrl(std::optional<platform::URL> url);

    // The active line list: all lines when needsSpaces, else the no-space list.
    TRVLyricsTupleList tuples() const;
    // Calls visit with each line of the active list in order, without copying the list; visit
    // must not call the document.
    void forEachTuple(const std::function<void(const TRVLyricsTuple&)>& visit) const;
    // All lines, whatever needsSpaces says.
    TRVLyricsTupleList allTuples() const;
    // Makes all lines exactly these (no sort, no state change, no-space list kept).
    void setTuples(TRVLyricsTupleList tuples);
    // The zero tuple followed by the lines that are not blank.
    TRVLyricsTupleList noSpaceTuples() const;
    void setNoSpaceTuples(TRVLyricsTupleList tuples);

    // Whether the text holds at least nine "[".
    bool isLyricsValid() const;
    // Parses the text with the offset of its offset tag; false (and state 2, 5 or 6) when refused.
    bool parse();
    // Parses the text moving every line by the given seconds; false when refused.
    bool parse(double offset);
    // As parse() (none: with the offset tag's offset) or parse(offset), but a text with fewer
    // than nine "[" is read too: the mark count is a test for texts downloaded from a lyrics
    // site, and a user's own file may hold a few timed lines and no header. An absent or empty
    // text is still refused with state 2.
    bool parseOwnText(std::optional<double> offset);
    // The offset tag's milliseconds as seconds, 0.0 without a readable tag or for a value that
    // is no writable offset.
    double parseOffset() const;
    // The text with every warning notice replaced by one space.
    std::string tidiedAbsoluteString() const;
    // Checks the first time tag the scanner finds; a whole-second tag makes every "]" of the
    // text ".00]". False (state 6) when it is in neither clock format.
    bool detectTimeFormat(platform::Scanner& scanner);
    // Rebuilds the no-space list from all lines.
    void prepareNoSpaceTuples();
    // Adds the lines, sorts all lines by time (equal times keep their order), sets state 0.
    void addTuplesAndResort(const TRVLyricsTupleList& tuples);

    // Timing and layout queries for the lyrics view. Indexes are into the active line list;
    // none of them changes the document or caches anything.

    // The line at the index, or none when the index is out of range.
    std::shared_ptr<TRVLyricsTuple> tupleAtIndex(uint32_t index) const;
    // Seconds from the line at the index to the next one; -1.0 when there is no next line.
    double timeInternalAfterTupleAtIndex(uint32_t index) const;
    // The line after which the longest pause follows, among the first 66% of all lines.
    uint32_t indexBeforeLongestInterval() const;
    // Seconds from the playback position (seconds after the clock zero) to the start of the
    // line at the index: positive while it lies ahead; -1.0 when there is no such line.
    double timeInternalSinceInterval(double seconds, uint32_t index) const;
    // One second before the end of the song (duration) on the lyrics clock.
    platform::ClockPoint totalTime() const;
    // The greatest width of all lines; every line is measured.
    float widestLine() const;
    // Twice the greatest height found until a line of each kind (with or without CJK
    // ideographs) has shown a positive height.
    float highestLine() const;
    // As highestLine, with the lines' thickness.
    float thickestLine() const;
    // How many lines after the index it takes to fill the length, each taking its width plus
    // TRV_LYRICS_TUPLE_PADDING; the last one counted may fit only in part.
    uint32_t linesToFitWithinRectWidth(uint32_t index, float width) const;
    // The same count as linesToFitWithinRectWidth: lines are laid by their widths here too.
    uint32_t linesToFitWithinRectHeight(uint32_t index, float height) const;
    // Writes the offset into the text's first "[offset:" tag in whole milliseconds, or puts a
    // new tag line before the text when it has none. Lines, offset and state stay as they are;
    // an offset that is not writable (isWritableOffset) leaves the text as it is too.
    void updateRectifiedLyrics();

    // The key of this document's state.
    std::string describeState() const;
    // Writes the flag, the address, the text length and the line count to the system log.
    void describe() const;

private:
    using Text = std::shared_ptr<const std::string>;

    Text text() const;
    Text tidiedText() const;
    // The parse once the text has passed whatever test of validity applies.
    bool parseValidText(double offset);
    // addTuplesAndResort on a list of its own (the parser hands its found lines over whole).
    void addAndResort(TRVLyricsTupleList tuples);
    // The point the document's formatter reads from "00:00.00".
    platform::ClockPoint clockZero() const;
    // The active line list, read without a copy; the caller holds mutex_.
    const TRVLyricsTupleList& activeTuples() const { return needsSpaces_ ? tuples_ : noSpaceTuples_; }
    size_t activeCount() const;

    std::atomic<int32_t> state_ = TRV_LYRICS_STATE_UNKNOWN;
    std::atomic<double> offset_ = 0.0;
    std::atomic<double> duration_ = 0.0;
    std::atomic<bool> isIntact_ = true;
    std::atomic<bool> needsSpaces_ = true;
    const platform::ClockFormatter formatter_;

    mutable std::mutex mutex_;  // guards the fields below
    Text absoluteString_;       // immutable once stored, so a reader may keep it
    std::optional<platform::URL> url_;
    TRVLyricsTupleList tuples_;
    TRVLyricsTupleList noSpaceTuples_;
};
