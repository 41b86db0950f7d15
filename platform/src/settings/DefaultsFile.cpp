#include "DefaultsFile.h"

#include "platform/file/FileRead.h"
#include "platform/file/FileReplace.h"

namespace platform {
namespace {

DefaultsFileContent unreadable(std::string problem) {
    DefaultsFileContent content;
    content.readable = false;
    content.problem = std::move(problem);
    return content;
}

// Settings are a few levels deep. Copying and writing a value recurse once per level, so a
// file nested deeper is refused rather than let overflow the stack.
constexpr int maxDefaultsDepth = 64;

// Settings take a few hundred bytes; a file far larger is not one (or never ends: /dev/zero).
constexpr size_t maxDefaultsBytes = 4 << 20;

}  // namespace

DefaultsFileContent readDefaultsFile(const std::string& path) {
    // A FIFO or device (/dev/null: no settings) is read as far as it can be without waiting.
    FileRead read = readFile(path, maxDefaultsBytes, FileKinds::any);
    if (read.missing) return {};
    if (!read.content) return unreadable(read.problem);
    const std::string& text = read.content->bytes;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};

    DefaultsFileContent content;
    bool tooDeep = false;
    const auto refuseDeepValues = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > maxDefaultsDepth;
        return !tooDeep;
    };
    try {
        content.object = nlohmann::json::parse(text, refuseDeepValues);
    } catch (const nlohmann::json::exception& error) {  // also a number beyond double's range
        return unreadable(std::string("not valid JSON (") + error.what() + ")");
    }
    if (tooDeep) return unreadable("nested deeper than " + std::to_string(maxDefaultsDepth) + " levels");
    if (!content.object.is_object()) return unreadable("not a JSON object of keys and values");
    return content;
}

std::optional<std::string> writeDefaultsFile(const std::string& path, const nlohmann::json& object) {
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return replaceFile(path, text, WhenMissing::create);
}

}  // namespace platform
