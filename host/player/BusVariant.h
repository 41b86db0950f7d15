#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct sd_bus_message sd_bus_message;

namespace quillo::player {

// Reads one variant at a message's read position, for values a peer sends that may be of the
// wrong type or far too long. Each reader moves past the variant whatever it holds; a value of
// another type gives none. A message that cannot be read on leaves the reader broken().
class BusVariant {
public:
    enum class Overlong { cut, drop };  // cut at a character boundary, or give none

    explicit BusVariant(sd_bus_message* message) : message_(message) {}

    // A string or an object path of at most `limit` bytes.
    std::optional<std::string> text(std::size_t limit, Overlong overlong);
    // A list of strings (or one string alone, as some players send it): at most `count` of
    // them, each cut to `limit` bytes.
    std::optional<std::vector<std::string>> texts(std::size_t limit, std::size_t count);
    // Any integer type whose value fits 64 signed bits.
    std::optional<int64_t> integer();
    // A double, or an integer taken as one.
    std::optional<double> number();
    // A dictionary a{sv}: each key with a reader of its value goes to `entry`, which must read
    // or skip the value. False when it holds no dictionary.
    bool dictionary(const std::function<void(std::string_view key, BusVariant& value)>& entry);
    // Moves past the variant.
    void skip();

    bool broken() const { return broken_; }

private:
    std::optional<std::string> contents();
    bool enter(const std::string& signature);
    void leave();
    std::optional<std::string> readString(char type, std::size_t limit, Overlong overlong);
    std::optional<int64_t> readInteger(char type);
    bool fail();

    sd_bus_message* message_;
    bool broken_ = false;
};

// Reads the dictionary a{sv} at the message's read position as BusVariant::dictionary does;
// false when the message holds none there or breaks.
bool readBusDictionary(sd_bus_message* message,
                       const std::function<void(std::string_view key, BusVariant& value)>& entry);

// `text` cut to at most `limit` bytes without splitting a UTF-8 character.
std::string cutAtCharacter(std::string text, std::size_t limit);

}  // namespace quillo::player
