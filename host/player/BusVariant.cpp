/*
 * Reads variants whose type the peer chose, without trusting it to match what the caller wants.
 * Each typed reader peeks at the signature with contents, skips the variant if the type is wrong,
 * and otherwise enters it, reads the value and leaves, so the message stands at the next item. An
 * sd-bus failure sets broken_, which is not reset, and later typed reads on that reader then give
 * none. Nested dictionary values get readers of their own on the same message, so they share its
 * read position.
 */
#include "player/BusVariant.h"

#include <systemd/sd-bus.h>

#include <limits>
#include <string_view>

namespace quillo::player {
namespace {

// Booleans (b) and file descriptors (h) are left out, so integer() skips them as a wrong type.
bool isIntegerType(char type) { return std::string_view("ynqiuxt").find(type) != std::string_view::npos; }

}  // namespace

std::string cutAtCharacter(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Byte text[end] would be the first one dropped; while it is a continuation byte, the cut
    // falls inside a character and moves back. With "aé" (61 C3 A9) and limit 2, text[2] is A9, so
    // end becomes 1 and "a" remains.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

std::optional<std::string> BusVariant::text(std::size_t limit, Overlong overlong) {
    auto signature = contents();
    if (!signature) return std::nullopt;
    if (*signature != "s" && *signature != "o") {
        skip();
        return std::nullopt;
    }
    if (!enter(*signature)) return std::nullopt;
    auto value = readString((*signature)[0], limit, overlong);
    leave();
    // Checked after leave(), so a value is also discarded when its variant could not be closed.
    return broken_ ? std::nullopt : value;
}

std::optional<std::vector<std::string>> BusVariant::texts(std::size_t limit, std::size_t count) {
    auto signature = contents();
    // Peeking does not move the read position, so text() can look at the same variant again.
    if (signature == "s") {
        auto one = text(limit, Overlong::cut);
        return one ? std::optional(std::vector{std::move(*one)}) : std::nullopt;
    }
    if (signature != "as") {
        if (signature) skip();
        return std::nullopt;
    }
    if (!enter("as")) return std::nullopt;
    if (sd_bus_message_enter_container(message_, SD_BUS_TYPE_ARRAY, "s") <= 0) {
        fail();
        return std::nullopt;
    }
    std::vector<std::string> values;
    while (sd_bus_message_at_end(message_, false) == 0) {
        auto value = readString(SD_BUS_TYPE_STRING, limit, Overlong::cut);
        if (!value) return std::nullopt;
        // Strings beyond count are still read, only not kept, because sd-bus refuses to exit an
        // array before its end.
        if (values.size() < count) values.push_back(std::move(*value));
    }
    if (sd_bus_message_exit_container(message_) < 0) fail();
    leave();
    return broken_ ? std::nullopt : std::optional(std::move(values));
}

std::optional<int64_t> BusVariant::integer() {
    auto signature = contents();
    if (!signature) return std::nullopt;
    if (signature->size() != 1 || !isIntegerType((*signature)[0])) {
        skip();
        return std::nullopt;
    }
    if (!enter(*signature)) return std::nullopt;
    auto value = readInteger((*signature)[0]);
    leave();
    return broken_ ? std::nullopt : value;
}

std::optional<double> BusVariant::number() {
    auto signature = contents();
    // An unreadable variant also lands here; integer() then fails on it in turn and gives none.
    if (signature != "d") {
        auto whole = integer();
        return whole ? std::optional(static_cast<double>(*whole)) : std::nullopt;
    }
    double value = 0;
    if (!enter("d")) return std::nullopt;
    if (sd_bus_message_read_basic(message_, SD_BUS_TYPE_DOUBLE, &value) <= 0) fail();
    leave();
    return broken_ ? std::nullopt : std::optional(value);
}

bool BusVariant::dictionary(const std::function<void(std::string_view, BusVariant&)>& entry) {
    auto signature = contents();
    if (signature != "a{sv}") {
        if (signature) skip();
        return false;
    }
    if (!enter("a{sv}")) return false;
    // The position may be left inside a nested container, so this reader cannot go on either.
    if (!readBusDictionary(message_, entry)) return fail();
    leave();
    return !broken_;
}

void BusVariant::skip() {
    if (sd_bus_message_skip(message_, "v") < 0) fail();
}

std::optional<std::string> BusVariant::contents() {
    char type = 0;
    const char* signature = nullptr;
    // broken_ is tested first, so a failed reader does not touch the message again.
    if (broken_ || sd_bus_message_peek_type(message_, &type, &signature) <= 0 || type != SD_BUS_TYPE_VARIANT ||
        !signature) {
        fail();
        return std::nullopt;
    }
    return std::string(signature);
}

bool BusVariant::enter(const std::string& signature) {
    if (sd_bus_message_enter_container(message_, SD_BUS_TYPE_VARIANT, signature.c_str()) > 0) return true;
    return fail();
}

void BusVariant::leave() {
    if (sd_bus_message_exit_container(message_) < 0) fail();
}

std::optional<std::string> BusVariant::readString(char type, std::size_t limit, Overlong overlong) {
    const char* value = nullptr;
    if (sd_bus_message_read_basic(message_, type, &value) <= 0 || !value) {
        fail();
        return std::nullopt;
    }
    std::string_view view(value);
    // The string has already been read, so dropping it does not break the reader and the caller
    // can still leave the variant.
    if (view.size() > limit && overlong == Overlong::drop) return std::nullopt;
    // Copies a few bytes past the limit, not the whole text, so that cutAtCharacter can see the
    // byte at the limit and tell whether a character is split there.
    return cutAtCharacter(std::string(view.substr(0, limit + 4)), limit);
}

std::optional<int64_t> BusVariant::readInteger(char type) {
    // Room for any of the integer types; sd-bus writes as many bytes as the type has.
    union {
        uint8_t y;
        int16_t n;
        uint16_t q;
        int32_t i;
        uint32_t u;
        int64_t x;
        uint64_t t;
    } value{};
    if (sd_bus_message_read_basic(message_, type, &value) <= 0) {
        fail();
        return std::nullopt;
    }
    switch (type) {
    case 'y': return value.y;
    case 'n': return value.n;
    case 'q': return value.q;
    case 'i': return value.i;
    case 'u': return value.u;
    case 'x': return value.x;
    default:
        // Only t can exceed the signed range: 9223372036854775808 gives none, yet the reader stays
        // usable since the value was consumed.
        if (value.t > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(value.t);
    }
}

// Returns false so that bool callers can fail and return in one statement.
bool BusVariant::fail() {
    broken_ = true;
    return false;
}

bool readBusDictionary(sd_bus_message* message, const std::function<void(std::string_view, BusVariant&)>& entry) {
    if (sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}") <= 0) return false;
    for (;;) {
        const int entered = sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv");
        if (entered < 0) return false;
        // Zero means the array has no more entries; an empty dictionary ends here at once and
        // counts as read.
        if (entered == 0) break;
        const char* key = nullptr;
        if (sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &key) <= 0 || !key) return false;
        // The key points into the message, so an entry function that wants it after the message is
        // gone must copy it.
        BusVariant value(message);
        entry(key, value);
        // Exiting the entry fails if the function left the value unread, which ends the whole
        // dictionary with false.
        if (value.broken() || sd_bus_message_exit_container(message) < 0) return false;
    }
    return sd_bus_message_exit_container(message) >= 0;
}

}  // namespace quillo::player
