#include "trv/TRVLyricsTuple.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "platform/clock/ClockFormatter.h"
#include "trv/HostDefaultsServices.h"
#include "platform/text/CJK.h"
#include "trv/HostStringServices.h"

const float TRV_LYRICS_TUPLE_SCALING = 1.06f;
const float TRV_LYRICS_TUPLE_PADDING = 12.0f;

TRVLyricsTuple::TRVLyricsTuple(platform::ClockPoint time, std::string line) : time_(time) {
    setLine(std::move(line));
}

TRVLyricsTuple::TRVLyricsTuple(platform::ClockPoint time, std::string_view line, bool blank)
    : time_(time), length_(static_cast<uint32_t>(line.size())), inBlock_(line.data()), blank_(blank) {}

TRVLyricsTuple::~TRVLyricsTuple() {
    if (owns_) delete owned_;
}

std::shared_ptr<TRVLyricsTuple> TRVLyricsTuple::tupleWithTime(platform::ClockPoint time, std::string line) {
    return std::make_shared<TRVLyricsTuple>(time, std::move(line));
}

std::shared_ptr<TRVLyricsTuple> TRVLyricsTuple::zeroTuple() {
    // One formatter for the whole process, made on the first call (thread-safe static).
    static const platform::ClockFormatter formatter(platform::ClockFormatter::Format::MinutesSecondsFraction);
    return tupleWithTime(formatter.parse("00:00.00").value_or(platform::ClockPoint::zero()), " ");
}

platform::ClockPoint TRVLyricsTuple::time() const { return time_.load(); }

void TRVLyricsTuple::setTime(platform::ClockPoint time) { time_.store(time); }

std::string TRVLyricsTuple::line() const {
    std::lock_guard lock(lock_);
    return std::string(text());
}

namespace {

// Whether the host's trim cuts this one character. Its verdicts are remembered, as the ends of
// lines repeat: single bytes in a table made on first use, longer characters in a small cache
// per thread.
bool isCut(std::string_view character) {
    static const std::array<bool, 256> byteIsCut = [] {
        std::array<bool, 256> table{};
        for (size_t byte = 0; byte < table.size(); ++byte) table[byte] = quillo::trim(std::string(1, static_cast<char>(byte))).empty();
        return table;
    }();
    if (character.size() == 1) return byteIsCut[static_cast<uint8_t>(character[0])];
    if (character.empty() || character.size() > 4) return quillo::trim(character).empty();
    uint32_t key = 0;
    for (const char byte : character) key = key << 8 | static_cast<uint8_t>(byte);
    struct Verdict {
        uint32_t key = 0;  // never a character of two bytes or more
        bool cut = false;
    };
    thread_local std::array<Verdict, 1024> verdicts{};
    Verdict& verdict = verdicts[(key * 2654435761u) >> 22];
    if (verdict.key != key) verdict = {key, quillo::trim(character).empty()};
    return verdict.cut;
}

// Where the characters that trim cuts from the front end. Trim cuts white space character by
// character from both ends, so each end is tested one character at a time.
size_t frontCutEnd(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t next = begin + 1;  // an ASCII byte is a character of its own
        if (static_cast<uint8_t>(text[begin]) >= 0x80) {
            next = begin;
            platform::nextCodePoint(text, next);
        }
        if (!isCut(text.substr(begin, next - begin))) break;
        begin = next;
    }
    return begin;
}

// Where the character that ends at `end` begins (a lone byte when it is malformed).
size_t characterStartBefore(std::string_view text, size_t end) {
    if (static_cast<uint8_t>(text[end - 1]) < 0x80) return end - 1;
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    size_t next = start;
    platform::nextCodePoint(text, next);
    return next == end ? start : end - 1;
}

}  // namespace

void TRVLyricsTuple::setLine(std::string line) {
    const bool blank = frontCutEnd(line) == line.size();
    const auto* owned = new const std::string(std::move(line));
    const std::string* old = nullptr;
    {
        std::lock_guard lock(lock_);
        old = replaceText(owned, blank);
    }
    delete old;  // after the lock
}

const std::string* TRVLyricsTuple::replaceText(const std::string* owned, bool blank) {
    const std::string* old = owns_ ? owned_ : nullptr;
    owned_ = owned;
    owns_ = true;
    blank_ = blank;
    return old;
}

bool TRVLyricsTuple::isBlank() const {
    std::lock_guard lock(lock_);
    return blank_;
}

std::string_view TRVLyricsTuple::trimmedPart(std::string_view text) {
    const size_t begin = frontCutEnd(text);
    size_t end = text.size();
    while (end > begin) {
        const size_t start = std::max(begin, characterStartBefore(text, end));
        if (!isCut(text.substr(start, end - start))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

int TRVLyricsTuple::compare(const TRVLyricsTuple& other) const {
    const platform::ClockPoint mine = time();
    const platform::ClockPoint theirs = other.time();
    if (mine < theirs) return -1;
    if (theirs < mine) return 1;
    return 0;
}

quillo::TextSize TRVLyricsTuple::size() const { return sizeIn(TRVLyricsFonts::current()); }

quillo::TextSize TRVLyricsTuple::sizeIn(const TRVLyricsFonts& fonts) const {
    return quillo::textSize(line(), fonts.font, fonts.ideographicFont);
}

float TRVLyricsTuple::thickness() const { return thicknessIn(TRVLyricsFonts::current()); }

float TRVLyricsTuple::thicknessIn(const TRVLyricsFonts& fonts) const {
    return quillo::textHeight(line(), fonts.font, fonts.ideographicFont);
}

TRVLyricsTuple::Block::Block(std::shared_ptr<const std::string> source, std::string blank, size_t capacity)
    : source_(std::move(source)), blank_(std::move(blank)), blankIsBlank_(frontCutEnd(blank_) == blank_.size()),
      capacity_(capacity), tuples_(std::allocator<TRVLyricsTuple>().allocate(capacity)) {}

TRVLyricsTuple::Block::~Block() {
    std::destroy_n(tuples_, count_);
    std::allocator<TRVLyricsTuple>().deallocate(tuples_, capacity_);
}

void TRVLyricsTuple::Block::add(platform::ClockPoint time, std::string_view line) {
    if (isFull()) return;
    TRVLyricsTuple* tuple = tuples_ + count_;
    if (line.empty()) {
        new (tuple) TRVLyricsTuple(time, blank_, blankIsBlank_);
    } else if (line.size() > UINT32_MAX) {  // longer than a line of a block may be: a text of its own
        new (tuple) TRVLyricsTuple(time, std::string(line));
    } else {
        new (tuple) TRVLyricsTuple(time, line, false);  // the reader gives trimmed, non-empty parts
    }
    ++count_;
}

void TRVLyricsTuple::Block::appendLines(const std::shared_ptr<Block>& block, TRVLyricsTupleList& lines) {
    lines.reserve(lines.size() + block->count_);
    for (size_t at = 0; at < block->count_; ++at) lines.emplace_back(block, block->tuples_ + at);
}
