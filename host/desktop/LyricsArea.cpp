#include "desktop/LyricsArea.h"

#include "platform/clock/BoundedWait.h"
#include "services/Translation.h"
#include "view/LyricsView.h"
#include "view/LyricsWithWordTimes.h"
#include "trv/TRVLyrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillo::desktop {
namespace {

constexpr int defaultCompactHeight = 96;

}  // namespace

LyricsArea::LyricsArea(LyricsLayout::Mode mode) : area_(gtk_drawing_area_new()), mode_(mode) {
    g_object_ref_sink(area_);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    PangoContext* context = gtk_widget_get_pango_context(area_);
    LyricsFonts::prepare(context);
    painter_ = std::make_unique<LyricsPainter>(context, LyricsFonts::fromSettings());
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), draw, this, nullptr);
    gtk_accessible_update_property(GTK_ACCESSIBLE(area_), GTK_ACCESSIBLE_PROPERTY_LABEL, tr("Lyrics").c_str(), -1);
}

LyricsArea::~LyricsArea() {
    if (tickId_) gtk_widget_remove_tick_callback(area_, tickId_);
    if (wakeId_) g_source_remove(wakeId_);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area_), nullptr, nullptr, nullptr);
    g_object_unref(area_);
}

void LyricsArea::show(std::shared_ptr<LyricsWithWordTimes> lyrics) {
    lyrics_ = std::move(lyrics);
    // The strip has no room for pauses: its lines are the ones with words.
    if (lyrics_ && mode_ == LyricsLayout::Mode::compact) lyrics_->lyrics().setNeedsSpaces(false);
    layout_ = lyrics_ ? std::make_unique<LyricsLayout>(*lyrics_, mode_) : nullptr;
    state_.reset();
    gtk_widget_queue_draw(area_);
    updateTicking();
}

void LyricsArea::reloadFonts() {
    painter_ = std::make_unique<LyricsPainter>(gtk_widget_get_pango_context(area_), LyricsFonts::fromSettings());
    // Measured again in the fonts of the settings, and drawn again, at once.
    if (lyrics_) layout_ = std::make_unique<LyricsLayout>(*lyrics_, mode_);
    gtk_widget_queue_draw(area_);
    updateTicking();
}

void LyricsArea::showState(std::string text) {
    state_ = std::move(text);
    gtk_accessible_update_property(GTK_ACCESSIBLE(area_), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, state_->c_str(), -1);
    gtk_widget_queue_draw(area_);
    updateTicking();
}

void LyricsArea::setClock(LyricsClock clock) {
    clock_ = clock;
    gtk_widget_queue_draw(area_);
    updateTicking();
}

void LyricsArea::setStyle(const LyricsStyle& style) {
    style_ = &style;
    gtk_widget_queue_draw(area_);
}

void LyricsArea::setDrawnObserver(void (*observer)(void*, double), void* data) {
    drawnObserver_ = observer;
    drawnData_ = data;
}

LyricsLayout::Frame LyricsArea::frameAt(double seconds) const {
    if (!layout_ || state_) return {};
    return layout_->frameAt(seconds, static_cast<float>(gtk_widget_get_width(area_)),
                            static_cast<float>(gtk_widget_get_height(area_)));
}

std::optional<std::string> LyricsArea::currentLine() const {
    if (!lyrics_ || state_) return std::nullopt;
    const auto line = LyricsView(lyrics_).lineAt(clock_.position());
    if (!line) return std::nullopt;
    return line->text;
}

int LyricsArea::compactHeight() const {
    return layout_ ? static_cast<int>(std::ceil(layout_->compactHeight())) : defaultCompactHeight;
}

std::optional<double> LyricsArea::stillFor() const {
    if (!lyrics_ || state_ || !clock_.running() || clock_.rate() <= 0.0) return std::nullopt;
    const double seconds = clock_.position();
    const auto current = lyrics_->lineBegunAt(seconds);
    if (current) {
        const auto line = lyrics_->lyrics().tupleAtIndex(*current);
        const double since = seconds - line->time().seconds();
        if (since < LyricsLayout::moveSeconds || lyrics_->wordsAt(*current)) return 0.0;  // moving, or being sung
    }
    const auto next = lyrics_->lyrics().tupleAtIndex(current ? *current + 1 : 0);
    if (!next) return std::nullopt;  // the last line is in place: nothing moves any more
    return platform::boundedWait((next->time().seconds() - seconds) / clock_.rate());
}

void LyricsArea::updateTicking() {
    // Frames are drawn while something moves; in between, one wake-up at the next line.
    const auto still = stillFor();
    const bool animate = still && *still == 0.0;
    if (animate && !tickId_) tickId_ = gtk_widget_add_tick_callback(area_, tick, this, nullptr);
    if (!animate && tickId_) gtk_widget_remove_tick_callback(area_, std::exchange(tickId_, 0));
    if (wakeId_) g_source_remove(std::exchange(wakeId_, 0));
    if (still && *still > 0.0) {
        wakeId_ = g_timeout_add(static_cast<guint>(std::ceil(*still * 1000.0)), wake, this);
    }
}

gboolean LyricsArea::tick(GtkWidget* widget, GdkFrameClock*, gpointer self) {
    gtk_widget_queue_draw(widget);
    auto* area = static_cast<LyricsArea*>(self);
    const auto still = area->stillFor();
    if (still && *still == 0.0) return G_SOURCE_CONTINUE;
    area->tickId_ = 0;
    area->updateTicking();
    return G_SOURCE_REMOVE;
}

gboolean LyricsArea::wake(gpointer self) {
    auto* area = static_cast<LyricsArea*>(self);
    area->wakeId_ = 0;
    gtk_widget_queue_draw(area->area_);
    area->updateTicking();
    return G_SOURCE_REMOVE;
}

void LyricsArea::draw(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer self) {
    static_cast<LyricsArea*>(self)->paint(cr, width, height);
}

void LyricsArea::paint(cairo_t* cr, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    painter_->paintBackground(cr, *style_, w, h);
    const double seconds = clock_.position();
    if (state_ || !layout_) {
        painter_->paintState(cr, *style_, state_.value_or(""), w, h);
    } else {
        const LyricsLayout::Frame frame = layout_->frameAt(seconds, w, h);
        painter_->paintFrame(cr, *style_, *lyrics_, frame, seconds, {w, layout_->rowPitch(), layout_->tallestLine()});
    }
    if (drawnObserver_) drawnObserver_(drawnData_, seconds);
}

}  // namespace quillo::desktop
