#pragma once

#include "platform/bundle/Bundle.h"
#include "trv/TRVOwner.h"
#include "trv/TRVRetrieving.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// A plug-in made from its bundle.
struct LoadedPlugIn {
    std::shared_ptr<const platform::Bundle> bundle;
    std::shared_ptr<TRVRetrieving> plugIn;
};

// A bundle that could not be loaded, and why.
struct PlugInFailure {
    std::filesystem::path bundlePath;
    std::string reason;
};

// What loading a plug-in directory gave.
struct PlugInLoading {
    std::filesystem::path directory;  // the directory read; empty when none was found
    std::vector<LoadedPlugIn> plugIns;
    std::vector<PlugInFailure> failures;
    std::string error;  // set when no directory was found
};

// Finds plug-in bundles and makes their principal objects. Loaded code is never unloaded: a
// plug-in's threads and callbacks may outlive the object the host holds.
class PlugInLoader {
public:
    // Where bundles are looked for, in order: the given directory alone; else plugins/ of the
    // program's tree (a build tree), lib/quillo/plugins of it (an installed tree), and the
    // directory of the configured install prefix.
    static std::vector<std::filesystem::path> searchDirectories(const std::optional<std::filesystem::path>& directory);
    // The same with the directory named on the command line (--plugins), if any.
    static std::vector<std::filesystem::path> searchDirectories();
    // Names the command line's directory for the rest of the run; none forgets it.
    static void useDirectory(std::optional<std::filesystem::path> directory);

    // Loads every NAME.plugin, in name order, of the first search directory that exists.
    static PlugInLoading loadAll(const std::vector<std::filesystem::path>& searchDirectories,
                                 const std::shared_ptr<TRVOwner>& owner);

    // Loads NAME.plugin of the first search directory that exists; none, with the reason (which
    // names the bundle, or the directories looked in), when it cannot be loaded.
    static std::optional<LoadedPlugIn> loadNamed(const std::vector<std::filesystem::path>& searchDirectories,
                                                 std::string_view name, const std::shared_ptr<TRVOwner>& owner,
                                                 std::string& reason);

    // loadNamed, the plug-in as the interface it is asked for; none, with the reason, also when
    // it is not one or its identifier is not NAME.
    template <class Interface>
    static std::shared_ptr<Interface> loadNamedAs(const std::vector<std::filesystem::path>& searchDirectories,
                                                  std::string_view name, const std::shared_ptr<TRVOwner>& owner,
                                                  std::string& reason) {
        auto loaded = loadNamed(searchDirectories, name, owner, reason);
        if (!loaded) return nullptr;
        auto plugIn = std::dynamic_pointer_cast<Interface>(loaded->plugIn);
        if (!plugIn || plugIn->identifier() != name) {
            reason = loaded->bundle->bundlePath().string() + " holds no " + std::string(name) +
                     " plug-in of the kind needed";
            return nullptr;
        }
        return plugIn;
    }

    // Checks the bundle's manifest, opens its shared object, resolves the entry point and makes
    // the principal object with the owner; none, with the reason, on any failure.
    static std::optional<LoadedPlugIn> load(const std::filesystem::path& bundlePath,
                                            const std::shared_ptr<TRVOwner>& owner, std::string& reason);
};

}  // namespace quillo
