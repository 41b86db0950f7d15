#pragma once

#include "desktop/LyricsClock.h"
#include "desktop/LyricsLayout.h"
#include "desktop/LyricsNodes.h"
#include "desktop/LyricsPainter.h"
#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// The lyrics view: a widget that shows a document against a clock, or a state text when there
// are no lyrics (scrolled by the wheel when taller than the view). It draws a frame only when
// what it shows changes: while a new line moves into place, as a word-timed line's sung part
// grows by a pixel, and when a line begins; the lines that stay are kept as drawn, and only the
// current line's band is drawn again.
class LyricsArea {
public:
    explicit LyricsArea(LyricsLayout::Mode mode);
    ~LyricsArea();
    LyricsArea(const LyricsArea&) = delete;
    LyricsArea& operator=(const LyricsArea&) = delete;

    GtkWidget* widget() const { return area_; }

    // Shows the lyrics from now on; the state text goes.
    void show(std::shared_ptr<LyricsWithWordTimes> lyrics);
    // Shows the text instead of lyrics (from its top, when it is another text).
    void showState(std::string text);
    void setClock(LyricsClock clock);
    void setStyle(const LyricsStyle& style);
    // Takes the lyrics fonts of the settings again (lyricsFont, lyricsIdeoFont).
    void reloadFonts();
    // The fonts lines are drawn in.
    const LyricsFonts& fonts() const { return painter_->fonts(); }

    const std::shared_ptr<LyricsWithWordTimes>& lyrics() const { return lyrics_; }
    const std::optional<std::string>& state() const { return state_; }
    const LyricsClock& clock() const { return clock_; }
    // The layout of what is shown at the position in the area's present size; empty without lyrics.
    LyricsLayout::Frame frameAt(double seconds) const;
    // The text of the highlighted line at the clock's position; none when no line is current.
    std::optional<std::string> currentLine() const;
    // The height compact mode needs for the lyrics shown (a default before any).
    int compactHeight() const;

    // Draws what the area shows at the clock's position into the context, as on screen.
    void paintInto(cairo_t* cr, int width, int height) { paint(cr, width, height); }

    // Called after each frame drawn, with the clock's position, for measurements.
    void setDrawnObserver(void (*observer)(void* data, double seconds), void* data);

private:
    // What a frame shows, as far as it changes by itself: drawn again only when it differs.
    struct Shown {
        int width = 0;
        int height = 0;
        std::optional<uint32_t> current;
        float top = 0.0f;         // of the first line: the column moves
        std::vector<long> edges;  // of the sung parts
        bool operator==(const Shown&) const = default;
    };
    static void snapshot(GtkSnapshot* snapshot, int width, int height, void* self);
    static gboolean tick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
    static gboolean wake(gpointer self);
    static gboolean scrolled(GtkEventControllerScroll* controller, double dx, double dy, gpointer self);
    void paint(cairo_t* cr, int width, int height);
    void snapshotLyrics(GtkSnapshot* snapshot, int width, int height, double seconds);
    void snapshotState(GtkSnapshot* snapshot, int width, int height);
    Shown shownIn(const LyricsLayout::Frame& frame, double seconds, int width, int height) const;
    bool showsOtherThanDrawn() const;
    // Everything is drawn anew at the next frame: the lyrics, their style or fonts changed.
    void redrawAll();
    LyricsPainter::Band band(int width) const;
    // How long (wall seconds) the view stays as it is: 0 while a line moves, until the next
    // visible step of the sung part while words are sung; none when it never changes by itself
    // (no lyrics, a clock that stands, the end).
    std::optional<double> stillFor() const;
    // Whether a word of the lines current at the position is being sung; the next moment a word
    // of theirs begins or ends is brought into `until`.
    bool singingAt(double seconds, uint32_t current, std::optional<double>& until) const;
    // Seconds of the clock until the sung part has grown by a visible step.
    double untilVisibleStep(double seconds) const;
    void updateTicking();

    GtkWidget* area_;
    GtkEventController* wheel_;  // the area's
    LyricsLayout::Mode mode_;
    const LyricsStyle* style_ = &LyricsStyle::light;
    std::unique_ptr<LyricsPainter> painter_;
    std::shared_ptr<LyricsWithWordTimes> lyrics_;
    std::unique_ptr<LyricsLayout> layout_;
    std::optional<std::string> state_;
    float stateScrolled_ = 0.0f;
    LyricsClock clock_ = LyricsClock::stoppedAt(0.0);
    std::optional<Shown> drawn_;
    LyricsNodes nodes_;
    guint tickId_ = 0;
    guint wakeId_ = 0;
    void (*drawnObserver_)(void*, double) = nullptr;
    void* drawnData_ = nullptr;
};

}  // namespace quillo::desktop
