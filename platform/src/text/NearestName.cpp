/*
 * Finds the known name closest to a given one, ignoring case, by keeping the smallest edit
 * distance within a limit.
 */
#include "platform/text/NearestName.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

namespace platform {
namespace {

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The Levenshtein distance, one row at a time.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten: it is the diagonal of the next column.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (sameLetter(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> nearestName(std::string_view name, std::span<const std::string_view> known) {
    std::optional<std::string> nearest;
    // One more than the distance allowed: 12 letters permit 4 edits, so best starts at 5, and
    // short names permit 2.
    size_t best = std::max<size_t>(2, name.size() / 3) + 1;
    for (const std::string_view candidate : known) {
        const size_t distance = editDistance(name, candidate);
        // Strictly smaller, so the earlier of two equally near names wins.
        if (distance < best) {
            best = distance;
            nearest = std::string(candidate);
        }
    }
    return nearest;
}

}  // namespace platform
