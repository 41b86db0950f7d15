#include "ChineseEncoding.h"

#include "UnicodeText.h"
#include "trv/HostStringServices.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace quillo {
namespace {

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// A GB18030 converter of its own (ICU converters keep state, so one per call).
Converter chineseConverter(UErrorCode& status) {
    return Converter(ucnv_open("GB18030", &status));
}

}  // namespace

std::optional<std::string> stringWithChineseEncoding(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > maxUnicodeTextBytes) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter = chineseConverter(status);
    // Strict: an ill-formed or unmappable sequence fails the whole text.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;

    // Every GB18030 sequence gives at most as many UTF-16 units as it has bytes.
    const auto capacity = static_cast<int32_t>(bytes.size());
    icu::UnicodeString text;
    UChar* buffer = text.getBuffer(capacity);
    const int32_t length = ucnv_toUChars(converter.get(), buffer, capacity, bytes.data(), capacity, &status);
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) return std::nullopt;
    return utf8Text(text);
}

std::string encodeChinese(std::string_view utf8) {
    const auto text = unicodeText(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const Converter converter = chineseConverter(status);
    if (!text || U_FAILURE(status)) return {};
    std::string bytes(static_cast<size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text->length(), 4)), '\0');
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                                           text->getBuffer(), text->length(), &status);
    if (U_FAILURE(status)) return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

}  // namespace quillo
