#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::cli {

// How every command prints its --json answer: indented by two, then a line end. Text that is
// not valid UTF-8 (read from a page or a file) is printed with U+FFFD in its place rather than
// failing the command. A large answer is written piece by piece as it is made (objects and
// arrays opened, filled and closed in order), laid out exactly as the whole value would be, so
// that it is never held whole.
class JsonOutput {
public:
    explicit JsonOutput(std::ostream& out);
    // Writes what is still buffered, and the line end after a complete value.
    ~JsonOutput();
    JsonOutput(const JsonOutput&) = delete;
    JsonOutput& operator=(const JsonOutput&) = delete;

    // The whole value at once.
    static void print(const nlohmann::ordered_json& value, std::ostream& out);

    // Seconds rounded to the millisecond, the clock's own precision, so that 1.7 is printed as
    // 1.7 and not as the sum's 1.7000000000000002.
    static double seconds(double value);

    void beginObject();
    void beginArray();
    // Closes the object or array opened last.
    void end();
    // The name of the next member of the open object.
    void key(std::string_view name);
    // A whole value as the next element or member.
    void value(const nlohmann::ordered_json& value);
    void text(std::string_view text);
    // The same, the text taken over rather than copied (a whole file may be one value).
    void text(std::string&& text);
    void number(double number);

private:
    // The text between quotes, for a text that needs no escape.
    void quoted(std::string_view text);
    // Where the serializer and the punctuation write: a buffer written to the stream whenever
    // it holds a block, so that even one long text is never held whole.
    class Sink;

    struct Level {
        char close;
        bool empty;
    };

    // The separator and indent before an element or a member, unless a key came just before.
    void place();
    // The line end (or comma and line end) before, then two spaces a level.
    void indent(std::string_view before);
    void write(std::string_view bytes);

    std::shared_ptr<Sink> sink_;
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer_;
    nlohmann::ordered_json scratch_;  // a string that keeps its room from text to text
    std::vector<Level> levels_;
    bool started_ = false;  // a value has begun
    bool afterKey_ = false;
};

}  // namespace quillo::cli
