#pragma once

#include "desktop/LyricsClock.h"
#include "desktop/LyricsLayout.h"
#include "desktop/LyricsPainter.h"
#include "desktop/LyricsStyle.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>

namespace quillo {
class LyricsWithWordTimes;
}

namespace quillo::desktop {

// The lyrics view: a drawing area that shows a document against a clock, redrawn on every
// frame of the display while the clock runs, or a state line when there are no lyrics.
class LyricsArea {
public:
    explicit LyricsArea(LyricsLayout::Mode mode);
    ~LyricsArea();
    LyricsArea(const LyricsArea&) = delete;
    LyricsArea& operator=(const LyricsArea&) = delete;

    GtkWidget* widget() const { return area_; }

    // Shows the lyrics from now on; the state line goes.
    void show(std::shared_ptr<LyricsWithWordTimes> lyrics);
    // Shows the text instead of lyrics.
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
    static void draw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    static gboolean tick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
    static gboolean wake(gpointer self);
    // How long (wall seconds) the view stays as it is: 0 while a line moves or is being sung;
    // none when it never changes by itself (no lyrics, a clock that stands, the end).
    void paint(cairo_t* cr, int width, int height);
    std::optional<double> stillFor() const;
    void updateTicking();

    GtkWidget* area_;
    LyricsLayout::Mode mode_;
    const LyricsStyle* style_ = &LyricsStyle::light;
    std::unique_ptr<LyricsPainter> painter_;
    std::shared_ptr<LyricsWithWordTimes> lyrics_;
    std::unique_ptr<LyricsLayout> layout_;
    std::optional<std::string> state_;
    LyricsClock clock_ = LyricsClock::stoppedAt(0.0);
    guint tickId_ = 0;
    guint wakeId_ = 0;
    void (*drawnObserver_)(void*, double) = nullptr;
    void* drawnData_ = nullptr;
};

}  // namespace quillo::desktop
