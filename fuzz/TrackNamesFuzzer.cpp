// What a player says of its track, taken from the input: the address the local sources turn into
// a path, and the artist and title the cache names its file after. The path is absolute and
// plain; the name stays one file name inside the cache on any file system.
#include "FuzzCheck.h"
#include "lyrics/sources/CacheFileName.h"
#include "lyrics/sources/FileURL.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

void checkPath(const std::string& url) {
    using fuzz::require;
    std::string error;
    const auto path = quillo::lyrics::FileURL::localPath(url, error);
    if (!path) return;
    require(error.empty(), "a path comes without a reason against it");
    require(path->is_absolute(), "the path is absolute");
    for (const auto& segment : *path) require(segment != "." && segment != "..", "the path has no dot segment");
    for (const char c : path->string()) require(static_cast<unsigned char>(c) >= 0x20, "no control character");
}

void checkName(const std::string& artist, const std::string& title) {
    using fuzz::require;
    const std::string name = quillo::lyrics::CacheFileName::of(artist, title);
    require(name.size() <= quillo::lyrics::CacheFileName::maxBytes, "the name is bounded");
    require(name.size() > 4 && name.ends_with(".lrc"), "the name ends in .lrc after something");
    require(name.front() != '.', "the name is no hidden file and no dot folder");
    require(name.find("..") == std::string::npos, "the name holds no \"..\"");
    require(name.find_first_of("/\\:*?\"<>|") == std::string::npos, "no separator or refused character");
    for (const char c : name) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control character");
    require(fuzz::isUTF8(name), "the name is UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string artist = input.ConsumeRandomLengthString(300);
    const std::string title = input.ConsumeRandomLengthString(300);
    const std::string url = input.ConsumeRemainingBytesAsString();
    checkPath(url);
    checkName(artist, title);
    return 0;
}
