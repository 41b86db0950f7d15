/*
 * Writes JSON to a stream as it is produced, in the layout of a whole indented dump. A stack of
 * open levels yields the commas, line ends and indents, while the nlohmann serializer yields whole
 * values and escaped text. Both append to one shared buffer, so their pieces come out in call
 * order. Every element or key settles its separator before its own bytes.
 */
#include "cli/JsonOutput.h"

#include "platform/text/UTF8.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

class JsonOutput::Sink : public nlohmann::detail::output_adapter_protocol<char> {
public:
    // The buffer holds less than a block before each write, so a piece of up to a block fits
    // without growing it.
    explicit Sink(std::ostream& out) : out_(out) { buffer_.reserve(2 * block); }

    void write_character(char c) override {
        buffer_ += c;
        if (buffer_.size() >= block) flush();
    }
    void write_characters(const char* s, std::size_t length) override {
        buffer_.append(s, length);
        if (buffer_.size() >= block) flush();
    }
    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr size_t block = 1 << 16;

    std::ostream& out_;
    std::string buffer_;
};

JsonOutput::JsonOutput(std::ostream& out)
    : sink_(std::make_shared<Sink>(out)),
      serializer_(sink_, ' ', nlohmann::json::error_handler_t::replace),
      scratch_(std::string()) {}

JsonOutput::~JsonOutput() {
    if (started_ && levels_.empty()) write("\n");
    sink_->flush();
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
