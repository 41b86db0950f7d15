/*
 * Splits a font description such as "Noto Sans 11" into a family and a point size. Only the last
 * word can be the size; if it is not a number, the whole trimmed text is the family and the
 * default size applies.
 */
#include "platform/font/FontDescription.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

constexpr std::string_view blanks = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

// The number that the whole word spells, if any.
std::optional<float> numberFromWord(std::string_view word) {
    float number = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must fill the word, so "12pt" stays part of the family.
    if (word.empty() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    // Still a number, though unusable: "Sans 1e99" yields family "Sans" with the default size, not
    // a family called "Sans 1e99".
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<float>::infinity();
    }
    return error == std::errc() ? std::optional<float>(number) : std::nullopt;
}

bool isUsableSize(float size) {
    // The finite test matters because from_chars also accepts "inf" and "nan".
    return std::isfinite(size) && size > 0.0f && size <= FontDescription::largestSize;
}

}  // namespace

FontDescription FontDescription::parse(std::string_view text) {
    const std::string_view whole = trimmed(text);
    const size_t lastBlank = whole.find_last_of(blanks);
    const std::string_view lastWord = lastBlank == std::string_view::npos ? whole : whole.substr(lastBlank + 1);
    const std::optional<float> number = numberFromWord(lastWord);
    if (!number) {
        return {std::string(whole), defaultSize};
    }
    const std::string_view family = trimmed(whole.substr(0, whole.size() - lastWord.size()));
    return {std::string(family), isUsableSize(*number) ? *number : defaultSize};
}

}  // namespace platform
