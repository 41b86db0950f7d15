/*
 * Turns raw bytes into UTF-8 text and back into the encoding they came in. read() and
 * readStandardInput() both go through decoded(), which calls decode() and adds the file's
 * identity; replace() calls encode() and hands that identity on with the new bytes. A text that
 * was not UTF-8 carries its original bytes along, since encode() splices the edit into them
 * instead of converting the whole text anew.
 */
#include "lyrics/TextFile.h"

#include "lyrics/TextEncoding.h"
#include "platform/file/FileRead.h"
#include "platform/file/FileReplace.h"
#include "platform/text/UTF8.h"
#include "trv/HostStringServices.h"

#include <unicode/ucsdet.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quillo {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LEMark = "\xFF\xFE";
constexpr std::string_view utf16BEMark = "\xFE\xFF";
constexpr int32_t sureConfidence = 30;  // ICU gives 10 to a mere possibility
// Detection looks at the first 1 MiB at most, which bounds its cost on large files and keeps the
// length within int32_t.
constexpr size_t detectionWindow = 1 << 20;

struct CloseDetector {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// The most likely of GB18030, Big5 and Shift_JIS when ICU's detector is sure of it.
std::optional<std::string> detectedChineseOrJapanese(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, CloseDetector> detector(ucsdet_open(&status));
    const auto window = static_cast<int32_t>(std::min(bytes.size(), detectionWindow));
    // ICU calls do nothing once the status holds a failure, so the one check after
    // ucsdet_detectAll covers all three.
    ucsdet_setText(detector.get(), bytes.data(), window, &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status)) return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {  // best match first
        const std::string name = ucsdet_getName(matches[i], &status);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || confidence < sureConfidence) break;
        // Other names are passed over, not taken as the answer: a first match of another encoding
        // at 60 and Big5 at 40 give Big5.
        if (name == "GB18030" || name == "Big5" || name == "Shift_JIS") return name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> TextFile::encode() const {
    const std::string_view mark = !byteOrderMark        ? std::string_view()
                                  : encoding == "UTF-8"    ? utf8Mark
                                  : encoding == "UTF-16LE" ? utf16LEMark
                                                           : utf16BEMark;
    // decode() left the mark out before converting, so splice() must get the bytes without it too;
    // the clamp covers empty bytes.
    const std::string_view body = std::string_view(bytes).substr(std::min(mark.size(), bytes.size()));
    // Without original bytes there is nothing to splice into, so the whole text is encoded.
    auto encoded = bytes.empty() ? TextEncoding::encode(text, encoding.c_str())
                                 : TextEncoding::splice(body, encoding.c_str(), text);
    if (!encoded) return std::nullopt;
    return std::string(mark) + *encoded;
}

std::optional<std::string> TextFile::replace(const std::string& path) const {
    const auto encoded = encode();
    if (!encoded) return "cannot write " + path + " in " + encoding + ": a character of the new text has no form in it";
    return platform::replaceFile(path, *encoded, platform::WhenMissing::refuse, asRead);
}

std::optional<TextFile> TextFile::decode(std::string bytes) {
    const std::string_view view(bytes);
    // A mark followed by ill-formed UTF-8 does not end the search; the bytes go on to the tests
    // below.
    if (view.starts_with(utf8Mark) && platform::isValidUTF8(view.substr(utf8Mark.size()))) {
        return TextFile{std::string(view.substr(utf8Mark.size())), "UTF-8", true, {}};
    }
    if (platform::isValidUTF8(view)) return TextFile{std::move(bytes), "UTF-8", false, {}};
    for (const auto& [mark, encoding] : {std::pair{utf16LEMark, "UTF-16LE"}, std::pair{utf16BEMark, "UTF-16BE"}}) {
        if (!view.starts_with(mark)) continue;
        auto text = TextEncoding::decode(view.substr(mark.size()), encoding);
        // A UTF-16 mark settles the encoding: if the rest does not decode, no other encoding is
        // tried.
        if (!text) return std::nullopt;
        return TextFile{std::move(*text), encoding, true, std::move(bytes)};
    }
    if (const auto encoding = detectedChineseOrJapanese(view)) {
        // The detector saw only a window, and the strict decoding may still fail on the whole;
        // then GB18030 gets its turn.
        if (auto text = TextEncoding::decode(view, encoding->c_str())) {
            return TextFile{std::move(*text), *encoding, false, std::move(bytes)};
        }
    }
    auto text = quillo::stringWithChineseEncoding(view);
    if (!text || text->empty()) return std::nullopt;
    return TextFile{std::move(*text), "GB18030", false, std::move(bytes)};
}

std::optional<TextFile> TextFile::read(const std::string& path, std::string& error) {
    return decoded(platform::readFile(path, maxBytes, platform::FileKinds::regular), path, error);
}

std::optional<TextFile> TextFile::readStandardInput(std::string& error) {
    return decoded(platform::readDescriptor(STDIN_FILENO, "standard input", maxBytes), "standard input", error);
}

std::optional<TextFile> TextFile::decoded(platform::FileRead read, const std::string& name, std::string& error) {
    if (!read.content) {
        error = read.problem;
        return std::nullopt;
    }
    auto decodedFile = decode(std::move(read.content->bytes));
    if (!decodedFile) {
        error = "cannot decode " + name + ": not UTF-8, UTF-16, GB18030, Big5 or Shift_JIS text";
        return std::nullopt;
    }
    // Only the bytes were moved out of the content, so its identity can still be read here.
    decodedFile->asRead = read.content->identity;
    return decodedFile;
}

}  // namespace quillo
