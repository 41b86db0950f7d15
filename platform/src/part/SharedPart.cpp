#include "platform/part/SharedPart.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// The folder this library was loaded from, where the parts are built and installed.
std::filesystem::path partsFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&SharedPart::named), &info) == 0 || info.dli_fname == nullptr) return {};
    return std::filesystem::path(info.dli_fname).parent_path().lexically_normal();
}

// Why the file could not be loaded, without the file's name, which the loader puts first.
std::string loadError(const std::string& path) {
    const char* const error = ::dlerror();
    const std::string why = error != nullptr ? error : "unknown error";
    return why.rfind(path + ": ", 0) == 0 ? why.substr(path.size() + 2) : why;
}

}  // namespace

const SharedPart& SharedPart::named(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SharedPart>, std::less<>> parts;
    const std::lock_guard lock(mutex);
    if (const auto found = parts.find(name); found != parts.end()) return *found->second;
    std::string path = (partsFolder() / ("libquillo-" + std::string(name) + ".so")).string();
    // Never closed: what a part holds stays in use until the process ends. Its functions are
    // reached through this handle alone; whatever links the part finds this copy by its soname.
    void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw SharedPartError("cannot load " + path + ": " + loadError(path));
    auto& part = parts[std::string(name)];
    part.reset(new SharedPart(std::move(path), handle));
    return *part;
}

void* SharedPart::address(const std::string& symbol) const {
    void* const found = ::dlsym(handle_, symbol.c_str());
    if (found == nullptr) throw SharedPartError(path_ + " has no " + symbol);
    return found;
}

}  // namespace platform
