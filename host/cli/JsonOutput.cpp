#include "cli/JsonOutput.h"

#include "platform/text/UTF8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillo::cli {
namespace {

constexpr std::string_view indentUnit = "  ";
constexpr auto indentStep = static_cast<unsigned>(indentUnit.size());

// Whether the text stands in a JSON string as it is: valid UTF-8 without a quote, a backslash or
// a control character, which is what the serializer would copy unchanged.
bool standsAsItIs(std::string_view text) {
    const bool needsEscape = std::any_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: a UTF-8 byte from 0x80 up would be negative and
        // pass for a control character.
        return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
    });
    return !needsEscape && platform::isValidUTF8(text);
}

// The length of the C1 control or bidi control whose UTF-8 starts at the offset, else 0. JSON
// escapes only C0 controls; these would reach a terminal or a status bar raw, steering it or
// reordering what follows.
size_t inertLength(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t k) { return at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0; };
    if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;                        // U+0080..U+009F
    if (byte(0) == 0xD8 && byte(1) == 0x9C) return 2;                                           // U+061C
    if (byte(0) != 0xE2) return 0;
    if (byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F)) return 3;                     // U+200E, U+200F
    if (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) return 3;                      // U+202A..U+202E
    if (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) return 3;                      // U+2066..U+2069
    return 0;
}

// How many bytes at the end could begin such a character that the next block completes.
size_t unfinishedTail(std::string_view bytes) {
    for (size_t back = 1; back <= 2 && back <= bytes.size(); ++back) {
        const auto lead = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (lead == 0xC2 || lead == 0xD8 || lead == 0xE2) return back;
    }
    return 0;
}

// The bytes with every such character written as its JSON escape.
void appendInert(std::string& out, std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = inertLength(bytes, at);
        if (length == 0) {
            out += bytes[at++];
            continue;
        }
        const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
        const unsigned code = length == 2 ? ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu)
                                          : ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        out += escape;
        at += length;
    }
}

}  // namespace

class JsonOutput::Sink : public nlohmann::detail::output_adapter_protocol<char> {
public:
    // The buffer holds less than a block before each write, so a piece of up to a block fits
    // without growing it.
    explicit Sink(std::ostream& out) : out_(out) { buffer_.reserve(2 * block); }

    void write_character(char c) override {
        buffer_ += c;
        if (buffer_.size() >= block) flush(false);
    }
    void write_characters(const char* s, std::size_t length) override {
        buffer_.append(s, length);
        if (buffer_.size() >= block) flush(false);
    }
    // Writes the block; a character it ends in the middle of waits for the rest, unless `all`.
    void flush(bool all) {
        const size_t kept = all ? 0 : unfinishedTail(buffer_);
        written_.clear();
        appendInert(written_, std::string_view(buffer_).substr(0, buffer_.size() - kept));
        out_.write(written_.data(), static_cast<std::streamsize>(written_.size()));
        buffer_.erase(0, buffer_.size() - kept);
    }

private:
    static constexpr size_t block = 1 << 16;

    std::ostream& out_;
    std::string buffer_;
    std::string written_;
};

JsonOutput::JsonOutput(std::ostream& out)
    : sink_(std::make_shared<Sink>(out)),
      serializer_(sink_, ' ', nlohmann::json::error_handler_t::replace),
      scratch_(std::string()) {}

JsonOutput::~JsonOutput() {
    if (started_ && levels_.empty()) write("\n");
    sink_->flush(true);
}

void JsonOutput::print(const nlohmann::ordered_json& value, std::ostream& out) {
    JsonOutput(out).value(value);
}

double JsonOutput::seconds(double value) {
    if (!std::isfinite(value)) return value;
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // For example -0.0004 scales to -0.4 and rounds to -0, which compares equal to 0.
    return rounded == 0.0 ? 0.0 : rounded;  // no -0
}

void JsonOutput::beginObject() {
    place();
    write("{");
    levels_.push_back({'}', true});
}

void JsonOutput::beginArray() {
    place();
    write("[");
    levels_.push_back({']', true});
}

// Needs an open level. It is popped before the indent, so the bracket lines up with the line that
// opened it; an empty level closes at once, as {}.
void JsonOutput::end() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty) indent("\n");
    write(std::string_view(&level.close, 1));
}

void JsonOutput::key(std::string_view name) {
    text(name);
    write(": ");
    // Set once the name is out: set earlier, the name would lose its separator and indent instead
    // of the value.
    afterKey_ = true;
}

void JsonOutput::value(const nlohmann::ordered_json& value) {
    place();
    // The last argument is the indent already in force: two levels down it is 4, so the value's
    // own members start after 6 spaces.
    serializer_.dump(value, true, false, indentStep, static_cast<unsigned>(indentStep * levels_.size()));
}

// Most texts stand as they are and are spared the serializer's walk through every character.
void JsonOutput::text(std::string_view text) {
    if (standsAsItIs(text)) return quoted(text);
    scratch_.get_ref<std::string&>().assign(text);
    value(scratch_);
}

void JsonOutput::text(std::string&& text) {
    if (standsAsItIs(text)) return quoted(text);
    value(nlohmann::ordered_json(std::move(text)));
}

void JsonOutput::quoted(std::string_view text) {
    place();
    write("\"");
    write(text);
    write("\"");
}

void JsonOutput::number(double number) { value(nlohmann::ordered_json(number)); }

void JsonOutput::place() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) {
        started_ = true;
        return;
    }
    Level& level = levels_.back();
    indent(level.empty ? "\n" : ",\n");
    level.empty = false;
}

void JsonOutput::indent(std::string_view before) {
    write(before);
    for (size_t level = 0; level < levels_.size(); ++level) write(indentUnit);
}

void JsonOutput::write(std::string_view bytes) { sink_->write_characters(bytes.data(), bytes.size()); }

}  // namespace quillo::cli
