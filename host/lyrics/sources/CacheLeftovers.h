#pragma once

#include <chrono>
#include <filesystem>

namespace quillo::lyrics {

// The hidden files that a write into the lyrics cache leaves behind when its process is killed
// midway (".NAME.XXXXXX"), removed once they are old enough that no write under way owns them.
// Only the cache's own names count: anything else in the folder stays.
class CacheLeftovers {
public:
    static constexpr std::chrono::hours oldest{1};

    // Removes the folder's leftovers older than `oldest`, at most once per `oldest` in a process
    // (which may write the cache often); whatever cannot be read or removed stays.
    static void sweep(const std::filesystem::path& directory);

private:
    static bool isDue(const std::filesystem::path& directory);
    static bool isLeftover(int folder, const char* name);
};

}  // namespace quillo::lyrics
