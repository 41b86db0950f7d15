// The user-defaults file as a stranger (or a crash half-way through a write) may leave it. Any
// content is read without harm; a write keeps every key a readable file held, and a file that is
// not a JSON object is never overwritten.
#include "FuzzCheck.h"
#include "platform/settings/UserDefaults.h"
#include "settings/ProgramSettings.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using fuzz::require;
using nlohmann::json;

// A folder of this run's own, in memory when the machine has one; removed at exit.
const std::string& defaultsPath() {
    static const std::string* const path = [] {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string folder = std::string(base) + "/quillo-fuzz-defaults-XXXXXX";
        require(::mkdtemp(folder.data()) != nullptr, "a folder for the file");
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(*path).parent_path()); });
        return new std::string(folder + "/defaults.json");  // never destroyed: the exit handler reads it
    }();
    return *path;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The object the file holds, by a reading of its own; none when it is no JSON object. Sets
// deep when it nests further than settings ever do (the reader may refuse such a file).
std::optional<json> object(const std::string& text, bool& deep) {
    deep = false;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return json::object();
    const auto depth = [&](int level, json::parse_event_t, json&) {
        deep = deep || level > 64;
        return true;
    };
    json parsed = json::parse(text, depth, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = defaultsPath();
    const std::string written(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << written;

    platform::UserDefaults defaults(path);
    for (const auto table : quillo::settingTables()) {
        defaults.declare(table);
        for (const platform::Setting& setting : table) {
            const std::string key(setting.key);
            defaults.value(key);
            defaults.string(key);
            defaults.boolean(key);
            defaults.stringArray(key);
        }
    }

    bool deep = false;
    const auto before = object(written, deep);
    const bool persisted = defaults.persist("senseBirthdayBlessed", true);
    const std::string after = contents(path);
    if (!persisted) {
        require(!before || deep, "a readable file takes the write");
        require(after == written, "a file that is not written to is left as it was");
        return 0;
    }
    require(before.has_value(), "a file that is no JSON object is never overwritten");
    const auto now = object(after, deep);
    require(now.has_value(), "the written file is a JSON object");
    for (const auto& [key, value] : before->items()) {
        if (key != "senseBirthdayBlessed") require(now->contains(key) && (*now)[key] == value, "every other key is kept");
    }
    require(defaults.boolean("senseBirthdayBlessed") == true, "the value written is read back");
    return 0;
}
