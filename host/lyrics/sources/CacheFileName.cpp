/*
 * Builds a file name from an artist and a title by a chain of string steps, without looking at the
 * disk. The joined text is composed, has its unsafe characters replaced and its end trimmed, gets
 * a "_" in front where its start or a device name calls for one, and is cut to length last. The
 * order matters: trimming can leave an empty stem, and an added "_" has to count towards the
 * length.
 */
#include "lyrics/sources/CacheFileName.h"

#include "services/UnicodeText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace quillo::lyrics {
namespace {

constexpr std::string_view extension = ".lrc";
constexpr std::string_view refusedCharacters = "/\\:*?\"<>|";
constexpr std::array<std::string_view, 4> reservedNames = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> reservedNumbered = {"COM", "LPT"};

std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    auto unicode = unicodeText(text);
    // Falls back to the bytes as given, so that a name still comes out; withSafeCharacters
    // replaces ill-formed ones.
    if (U_FAILURE(status) || !unicode) return std::string(text);
    const icu::UnicodeString normal = nfc->normalize(*unicode, status);
    return U_SUCCESS(status) ? utf8Text(normal) : utf8Text(*unicode);
}

// Every character some file system refuses made "_", runs of dots made one.
std::string withSafeCharacters(std::string_view text) {
    std::string safe;
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (at < length) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(text.data(), at, length, c);
        // U8_NEXT gives a negative value for an ill-formed sequence. The test for c < 0x80 must
        // come before the cast: U+012F cut to a char would be 0x2F, a "/".
        if (c < 0 || u_charType(c) == U_CONTROL_CHAR || c == 0xFFFD ||
            (c < 0x80 && refusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)) {
            safe += '_';
        } else if (c != '.' || !safe.ends_with('.')) {
            safe.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(at - start)));
        }
    }
    return safe;
}

bool isReserved(std::string_view stem) {
    std::string upper;
    // Only the part before the first dot counts, so "con.live" is held to be reserved just as
    // "CON" is.
    for (const char c : stem.substr(0, stem.find('.'))) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto name : reservedNames) {
        if (upper == name) return true;
    }
    for (const auto name : reservedNumbered) {
        if (upper.size() == 4 && upper.starts_with(name) && std::isdigit(static_cast<unsigned char>(upper[3]))) return true;
    }
    return false;
}

std::string shortHash(std::string_view text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return hex;
}

// The stem cut at a character boundary so that it, the hash and the extension fit.
std::string bounded(std::string stem, std::string_view whole) {
    const size_t room = CacheFileName::maxBytes - extension.size();
    if (stem.size() <= room) return stem;
    const std::string hash = "~" + shortHash(whole);
    // Of 200 bytes ".lrc" leaves 196, and "~" with eight hex digits takes 9, so the cut starts at
    // 187 and moves back if it falls inside a character.
    auto cut = static_cast<int32_t>(room - hash.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(stem.data());
    U8_SET_CP_START(bytes, 0, cut);
    stem.resize(static_cast<size_t>(cut));
    return stem + hash;
}

std::string trimmedEnd(std::string stem) {
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();
    return stem;
}

}  // namespace

std::string CacheFileName::of(std::string_view artist, std::string_view title) {
    // Normalised first, the hash too: the NFC and NFD spellings of one long title are one file.
    const std::string whole =
        composed(artist.empty() ? std::string(title) : std::string(artist) + " - " + std::string(title));
    std::string stem = trimmedEnd(withSafeCharacters(whole));
    if (stem.empty() || stem.front() == '.') stem.insert(0, "_");
    if (isReserved(stem)) stem.insert(0, "_");
    // The hash covers the text before replacement, so long names that differ only in a replaced
    // character still hash different input.
    return bounded(std::move(stem), whole) + std::string(extension);
}

}  // namespace quillo::lyrics
