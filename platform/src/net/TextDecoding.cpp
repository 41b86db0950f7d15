/*
 * Turns downloaded bytes into UTF-8 by way of ICU's UTF-16 strings. A charset that ICU can open
 * settles the matter alone: if the bytes break its rules the result is none, with no second
 * attempt. The UTF-8 check and the Latin-1 fallback serve only a missing or unknown charset.
 */
#include "TextDecoding.h"

#include "platform/text/UTF8.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>

namespace platform {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(charset.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    // Stop at the first byte that is not valid in the charset instead of substituting.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

std::optional<std::string> convert(std::string_view bytes, UConverter* converter) {
    UErrorCode status = U_ZERO_ERROR;
    // With the stop callback set, an invalid byte surfaces here as a failed status, not as a
    // replacement character.
    icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace

std::optional<std::string> decodeText(std::string_view bytes, const std::optional<std::string>& charset) {
    // ICU counts in 32 bits; bodies are capped far below this.
    if (bytes.size() > INT32_MAX) return std::nullopt;
    if (charset) {
        if (Converter named = openConverter(*charset)) return convert(bytes, named.get());
    }
    // A lone byte E9 fails this check, is read as Latin-1 "é" and comes back as the two bytes C3
    // A9.
    if (isValidUTF8(bytes)) return std::string(bytes);
    Converter latin1 = openConverter("ISO-8859-1");
    if (!latin1) return std::nullopt;
    return convert(bytes, latin1.get());
}

}  // namespace platform
