/*
 * Finds plug-in bundles on disk, opens their shared objects and has each one's entry point make
 * the plug-in. A directory set through useDirectory() replaces the default search list; otherwise
 * the list is built from the program tree, when there is one, and the install directory. Only the
 * first directory on the list that exists is used, so a bundle absent there is not looked for in
 * the later ones. loadAll() and loadNamed() both end in load(), which hands back the plug-in or a
 * reason in words.
 */
#include "plugins/loader/PlugInLoader.h"

#include "services/ProgramTree.h"

#include "trv/TRVPlugInEntry.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace quillo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleSuffix = ".plugin";

// dlerror() clears its message as it returns it, so this is called once per failure, straight
// after the call that failed.
std::string lastLoaderError() {
    const char* message = ::dlerror();
    return message ? message : "no reason given";
}

// A directory that cannot be opened gives an empty list. The iterator's order is unspecified;
// sorting makes plug-ins load in the same order each time.
std::vector<fs::path> bundlesIn(const fs::path& directory) {
    std::vector<fs::path> bundles;
    std::error_code status;
    for (const auto& entry : fs::directory_iterator(directory, status)) {
        if (entry.path().extension() == kBundleSuffix && entry.is_directory(status)) bundles.push_back(entry.path());
    }
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

struct CommandLineDirectory {
    std::mutex mutex;
    std::optional<fs::path> directory;
};

CommandLineDirectory& commandLineDirectory() {
    static CommandLineDirectory shared;
    return shared;
}

// The first of the directories that exists; none, with the directories looked in, when none does.
std::optional<fs::path> firstDirectory(const std::vector<fs::path>& searchDirectories, std::string& error) {
    std::error_code status;
    for (const auto& directory : searchDirectories) {
        if (fs::is_directory(directory, status)) return directory;
    }
    error = "no plug-in directory; looked in";
    for (const auto& directory : searchDirectories) error += " " + directory.string();
    return std::nullopt;
}

}  // namespace

// Passing none brings the default directories back for later searches.
void PlugInLoader::useDirectory(std::optional<fs::path> directory) {
    auto& shared = commandLineDirectory();
    std::lock_guard lock(shared.mutex);
    shared.directory = std::move(directory);
}

std::vector<fs::path> PlugInLoader::searchDirectories() {
    auto& shared = commandLineDirectory();
    std::optional<fs::path> directory;
    {
        // Copied under the lock, so that the list is built after the lock is released.
        std::lock_guard lock(shared.mutex);
        directory = shared.directory;
    }
    return searchDirectories(directory);
}

std::vector<fs::path> PlugInLoader::searchDirectories(const std::optional<fs::path>& directory) {
    // The given directory stands alone even if it does not exist: loading then fails instead of
    // falling back to the defaults.
    if (directory) return {*directory};
    std::vector<fs::path> directories;
    if (const fs::path tree = ProgramTree::root(); !tree.empty()) {
        directories.push_back(tree / "plugins");
        directories.push_back(ProgramTree::partFolder() / "plugins");
    }
    // Normalising works on the text alone, so "/opt/x/../plugins" becomes "/opt/plugins" and the
    // search below can recognise a directory already listed.
    const fs::path installed = fs::path(QUILLO_INSTALL_PLUGIN_DIR).lexically_normal();
    if (std::find(directories.begin(), directories.end(), installed) == directories.end()) {
        directories.push_back(installed);
    }
    return directories;
}

PlugInLoading PlugInLoader::loadAll(const std::vector<fs::path>& searchDirectories,
                                    const std::shared_ptr<TRVOwner>& owner) {
    PlugInLoading loading;
    const auto found = firstDirectory(searchDirectories, loading.error);
    if (!found) return loading;
    loading.directory = *found;
    // A bundle that fails is recorded with its own reason and the rest still load; `error` is set
    // only when no directory exists.
    for (const auto& bundlePath : bundlesIn(*found)) {
        std::string reason;
        if (auto loaded = load(bundlePath, owner, reason)) {
            loading.plugIns.push_back(std::move(*loaded));
        } else {
            loading.failures.push_back({bundlePath, reason});
        }
    }
    return loading;
}

std::optional<LoadedPlugIn> PlugInLoader::loadNamed(const std::vector<fs::path>& searchDirectories,
                                                    std::string_view name, const std::shared_ptr<TRVOwner>& owner,
                                                    std::string& reason) {
    const auto directory = firstDirectory(searchDirectories, reason);
    if (!directory) return std::nullopt;
    // The name comes without the suffix: "Vista" gives "Vista.plugin" in the directory found.
    const fs::path bundlePath = *directory / (std::string(name) + kBundleSuffix);
    auto loaded = load(bundlePath, owner, reason);
    if (!loaded) reason = "cannot load " + bundlePath.string() + ": " + reason;
    return loaded;
}

std::optional<LoadedPlugIn> PlugInLoader::load(const fs::path& bundlePath, const std::shared_ptr<TRVOwner>& owner,
                                               std::string& reason) {
    auto bundle = platform::Bundle::open(bundlePath, reason);
    if (!bundle) return std::nullopt;

    // Never closed: a plug-in's threads and callbacks may still run after the host drops it.
    void* handle = ::dlopen(bundle->executablePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        reason = "cannot open its shared object: " + lastLoaderError();
        return std::nullopt;
    }
    ::dlerror();
    // The dlerror() call before this drops any older message, so the text reported below belongs
    // to this lookup.
    void* symbol = ::dlsym(handle, TRVPlugInEntrySymbol);
    if (!symbol) {
        reason = std::string("not a Quillo plug-in: its shared object has no ") + TRVPlugInEntrySymbol + " (" +
                 lastLoaderError() + ")";
        return std::nullopt;
    }

    TRVPlugInCreation creation;
    // The cast is unchecked: the exported symbol must have exactly the TRVPlugInEntry signature. A
    // null plugIn afterwards is what marks failure.
    reinterpret_cast<TRVPlugInEntry>(symbol)({owner, bundle}, creation);
    if (!creation.plugIn) {
        reason = "its entry point made no plug-in: " + creation.error;
        return std::nullopt;
    }
    return LoadedPlugIn{std::move(bundle), std::move(creation.plugIn)};
}

}  // namespace quillo
