#include "lyrics/TextFile.h"

#include "platform/file/FileReplace.h"
#include "platform/text/UTF8.h"
#include "trv/HostStringServices.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace quillo {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LEMark = "\xFF\xFE";
constexpr std::string_view utf16BEMark = "\xFE\xFF";
constexpr int32_t sureConfidence = 30;  // ICU gives 10 to a mere possibility
constexpr size_t detectionWindow = 1 << 20;

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The bytes in the encoding as UTF-8; none when any sequence is ill-formed or unmappable.
std::optional<std::string> decodeStrictly(std::string_view bytes, const char* encoding) {
    if (bytes.size() >= INT32_MAX) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open(encoding, &status));
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto length = static_cast<int32_t>(bytes.size());
    const int32_t units = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    status = U_ZERO_ERROR;
    icu::UnicodeString text;
    UChar* buffer = text.getBuffer(units + 1);
    ucnv_toUChars(converter.get(), buffer, units + 1, bytes.data(), length, &status);
    text.releaseBuffer(U_SUCCESS(status) ? units : 0);
    if (U_FAILURE(status)) return std::nullopt;
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

struct CloseDetector {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// The most likely of GB18030, Big5 and Shift_JIS when ICU's detector is sure of it.
std::optional<std::string> detectedChineseOrJapanese(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, CloseDetector> detector(ucsdet_open(&status));
    const auto window = static_cast<int32_t>(std::min(bytes.size(), detectionWindow));
    ucsdet_setText(detector.get(), bytes.data(), window, &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status)) return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {  // best match first
        const std::string name = ucsdet_getName(matches[i], &status);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || confidence < sureConfidence) break;
        if (name == "GB18030" || name == "Big5" || name == "Shift_JIS") return name;
    }
    return std::nullopt;
}

// The UTF-8 text in the encoding; none when a character has no form in it.
std::optional<std::string> encodeStrictly(std::string_view utf8, const char* encoding) {
    if (utf8.size() >= INT32_MAX) return std::nullopt;
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (text.isEmpty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open(encoding, &status));
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    const int32_t length = ucnv_fromUChars(converter.get(), nullptr, 0, text.getBuffer(), text.length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    status = U_ZERO_ERROR;
    std::string bytes(static_cast<size_t>(length), '\0');
    ucnv_fromUChars(converter.get(), bytes.data(), length, text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> TextFile::encode() const {
    if (encoding == "UTF-8") return (byteOrderMark ? std::string(utf8Mark) : std::string()) + text;
    auto bytes = encodeStrictly(text, encoding.c_str());
    if (!bytes) return std::nullopt;
    if (encoding == "UTF-16LE") bytes->insert(0, utf16LEMark);
    if (encoding == "UTF-16BE") bytes->insert(0, utf16BEMark);
    return bytes;
}

std::optional<std::string> TextFile::replace(const std::string& path) const {
    const auto bytes = encode();
    if (!bytes) return "cannot write " + path + " in " + encoding + ": a character of the new text has no form in it";
    return platform::replaceFile(path, *bytes, platform::WhenMissing::refuse);
}

std::optional<TextFile> TextFile::decode(std::string bytes) {
    const std::string_view view(bytes);
    if (view.starts_with(utf8Mark) && platform::isValidUTF8(view.substr(utf8Mark.size()))) {
        bytes.erase(0, utf8Mark.size());
        return TextFile{std::move(bytes), "UTF-8", true};
    }
    if (platform::isValidUTF8(view)) return TextFile{std::move(bytes), "UTF-8", false};
    for (const auto& [mark, encoding] : {std::pair{utf16LEMark, "UTF-16LE"}, std::pair{utf16BEMark, "UTF-16BE"}}) {
        if (!view.starts_with(mark)) continue;
        auto text = decodeStrictly(view.substr(mark.size()), encoding);
        if (!text) return std::nullopt;
        return TextFile{std::move(*text), encoding, true};
    }
    if (const auto encoding = detectedChineseOrJapanese(view)) {
        if (auto text = decodeStrictly(view, encoding->c_str())) return TextFile{std::move(*text), *encoding, false};
    }
    auto text = quillo::stringWithChineseEncoding(view);
    if (!text || text->empty()) return std::nullopt;
    return TextFile{std::move(*text), "GB18030", false};
}

std::optional<TextFile> TextFile::read(const std::string& path, std::string& error) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    auto decodedFile = readAll(file, path, error);
    ::close(file);
    return decodedFile;
}

std::optional<TextFile> TextFile::readStandardInput(std::string& error) {
    return readAll(STDIN_FILENO, "standard input", error);
}

std::optional<TextFile> TextFile::readAll(int file, const std::string& name, std::string& error) {
    struct stat info {};
    std::string bytes;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    ssize_t got = 0;
    while ((got = ::read(file, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) bytes.append(chunk, static_cast<size_t>(got));
    }
    if (got < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    auto decodedFile = decode(std::move(bytes));
    if (!decodedFile) error = "cannot decode " + name + ": not UTF-8, UTF-16, GB18030, Big5 or Shift_JIS text";
    return decodedFile;
}

}  // namespace quillo
