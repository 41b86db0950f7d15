/*
 * Converts between UTF-8 and GB18030 by way of ICU's UTF-16 strings. Both directions open a strict
 * converter for the one call and close it on return, so calls share no state. An unmappable
 * sequence becomes a failed status: encoding then gives an empty string, decoding gives no value,
 * which keeps a failure apart from an empty text.
 */
#include "Gb18030.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

namespace sample_site {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first byte sequence it cannot map, instead of substituting.
Converter strictConverter(UErrorCode& status) {
    Converter converter(ucnv_open("GB18030", &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return converter;
}

}  // namespace

std::string Gb18030::encode(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter = strictConverter(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (!converter || text.isEmpty()) {
        return {};
    }
    // The macro allows (length + 10) * 4 bytes, so 2 UTF-16 units get 48. The string is cut to the
    // real length afterwards.
    std::string bytes(static_cast<size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text.length(), 4)), '\0');
    int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                                     text.getBuffer(), text.length(), &status);
    bytes.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return bytes;
}

std::optional<std::string> Gb18030::decode(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter = strictConverter(status);
    if (!converter) {
        return std::nullopt;
    }
    icu::UnicodeString text;
    // GB18030 never yields more UTF-16 units than bytes.
    UChar* buffer = text.getBuffer(static_cast<int32_t>(bytes.size()) + 1);
    int32_t length = ucnv_toUChars(converter.get(), buffer, text.getCapacity(), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    // A buffer taken with getBuffer must be released before the string is usable again, so this
    // runs on failure too, with length 0.
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace sample_site
