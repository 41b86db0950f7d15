#pragma once

#include "desktop/LyricsLayout.h"
#include "desktop/LyricsPainter.h"
#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// The lyrics view's frames as GTK's render nodes, those that stay kept from frame to frame:
// the lines that are not current, and the current lines' band drawn unsung and sung. A frame
// that hands GTK the same node again has GTK repaint none of it; a word-timed line's wipe is
// the sung band shown over the unsung through a clip that grows, split at whole steps so that
// GTK repaints only the step the clip grew in.
class LyricsNodes {
public:
    // What a frame shows, all of it drawn by one painter in one style.
    struct Scene {
        const LyricsPainter& painter;
        const LyricsStyle& style;
        const LyricsWithWordTimes& lyrics;
        LyricsPainter::Band band;
        int width;
        int height;
    };

    LyricsNodes() = default;
    ~LyricsNodes();
    LyricsNodes(const LyricsNodes&) = delete;
    LyricsNodes& operator=(const LyricsNodes&) = delete;

    // Keeps nothing: the lyrics, the style or the fonts changed.
    void forget();
    // Appends the frame at the position to the snapshot.
    void append(GtkSnapshot* snapshot, const Scene& scene, const LyricsLayout::Frame& frame, double seconds);

private:
    struct Key {
        int width = 0;
        int height = 0;
        std::optional<uint32_t> current;
        bool operator==(const Key&) const = default;
    };

    // The nodes for the frame's current line and the size: those kept, or made now.
    void keepFor(const Scene& scene, const LyricsLayout::Frame& frame);
    // The current lines' band with the sung part seen through the clips.
    void appendWipe(GtkSnapshot* snapshot, const Scene& scene, const LyricsLayout::Frame& frame, double seconds,
                    const std::vector<LyricsPainter::Rectangle>& clips);

    Key key_;
    GskRenderNode* still_ = nullptr;   // the background and the lines that are not current
    GskRenderNode* unsung_ = nullptr;  // the current lines' band, nothing sung; made for a wipe
    GskRenderNode* sung_ = nullptr;    // the same, everything sung
};

}  // namespace quillo::desktop
