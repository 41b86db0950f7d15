#include "desktop/LyricsArea.h"

#include "desktop/LyricsCanvas.h"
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
// A step of the mouse wheel scrolls the state text by this many rows of it.
constexpr float rowsAWheelStep = 3.0f;
// A word-timed line is drawn again once its sung part has grown by this many pixels, looked
// at as often as the speed of the word being sung asks, but not more often than a display's frames.
constexpr double visibleStep = 1.0;
constexpr double shortestStep = 1.0 / 60.0;
// The time over which that speed is taken.
constexpr double probeSeconds = 0.05;

graphene_rect_t wholeOf(int width, int height) {
    return GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

LyricsArea::LyricsArea(LyricsLayout::Mode mode) : area_(LyricsCanvas::make(snapshot, this)), mode_(mode) {
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    PangoContext* context = gtk_widget_get_pango_context(area_);
    LyricsFonts::prepare(context);
    painter_ = std::make_unique<LyricsPainter>(context, LyricsFonts::fromSettings());
    wheel_ = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL);
    g_signal_connect(wheel_, "scroll", G_CALLBACK(scrolled), this);
    gtk_widget_add_controller(area_, wheel_);
    gtk_accessible_update_property(GTK_ACCESSIBLE(area_), GTK_ACCESSIBLE_PROPERTY_LABEL, tr("Lyrics").c_str(), -1);
}

LyricsArea::~LyricsArea() {
    if (tickId_) gtk_widget_remove_tick_callback(area_, tickId_);
    if (wakeId_) g_source_remove(wakeId_);
    g_signal_handlers_disconnect_by_data(wheel_, this);
    LyricsCanvas::release(area_);
    g_object_unref(area_);
}

void LyricsArea::show(std::shared_ptr<LyricsWithWordTimes> lyrics) {
    lyrics_ = std::move(lyrics);
    // The strip has no room for pauses: its lines are the ones with words.
    if (lyrics_ && mode_ == LyricsLayout::Mode::compact) lyrics_->lyrics().setNeedsSpaces(false);
    layout_ = lyrics_ ? std::make_unique<LyricsLayout>(*lyrics_, mode_) : nullptr;
    state_.reset();
    redrawAll();
    updateTicking();
}

void LyricsArea::reloadFonts() {
    painter_ = std::make_unique<LyricsPainter>(gtk_widget_get_pango_context(area_), LyricsFonts::fromSettings());
    // Measured again in the fonts of the settings, and drawn again, at once.
    if (lyrics_) layout_ = std::make_unique<LyricsLayout>(*lyrics_, mode_);
    redrawAll();
    updateTicking();
}

void LyricsArea::showState(std::string text) {
    if (state_ == text) return;  // told again: as it is, where the user scrolled it
    state_ = std::move(text);
    stateScrolled_ = 0.0f;
    gtk_accessible_update_property(GTK_ACCESSIBLE(area_), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, state_->c_str(), -1);
    redrawAll();
    updateTicking();
}

void LyricsArea::setClock(LyricsClock clock) {
    clock_ = clock;
    updateTicking();
    // While a line moves every frame is drawn anyway; else only a reading that shows something else.
    if (!tickId_ && showsOtherThanDrawn()) gtk_widget_queue_draw(area_);
}

void LyricsArea::setStyle(const LyricsStyle& style) {
    if (style_ == &style) return;
    style_ = &style;
    redrawAll();
}

void LyricsArea::redrawAll() {
    drawn_.reset();
    nodes_.forget();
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

LyricsPainter::Band LyricsArea::band(int width) const {
    return {static_cast<float>(width), layout_->rowPitch(), layout_->tallestLine()};
}

LyricsArea::Shown LyricsArea::shownIn(const LyricsLayout::Frame& frame, double seconds, int width, int height) const {
    Shown shown{width, height, frame.current, frame.lines.empty() ? 0.0f : frame.lines.front().top, {}};
    shown.edges = painter_->sungEdges(*lyrics_, frame, seconds);
    return shown;
}

bool LyricsArea::showsOtherThanDrawn() const {
    if (!drawn_) return true;
    if (!layout_ || state_) return false;  // a state text does not change with the clock
    const int width = gtk_widget_get_width(area_);
    const int height = gtk_widget_get_height(area_);
    const double seconds = clock_.position();
    return shownIn(layout_->frameAt(seconds, static_cast<float>(width), static_cast<float>(height)), seconds, width,
                   height) != *drawn_;
}

std::optional<double> LyricsArea::stillFor() const {
    if (!lyrics_ || state_ || !clock_.running() || clock_.rate() <= 0.0) return std::nullopt;
    const double seconds = clock_.position();
    const auto current = lyrics_->lineBegunAt(seconds);
    const auto next = lyrics_->lyrics().tupleAtIndex(current ? *current + 1 : 0);
    std::optional<double> until;
    if (next) until = next->time().seconds();
    if (current) {
        const auto line = lyrics_->lyrics().tupleAtIndex(*current);
        const bool moves = mode_ == LyricsLayout::Mode::full;
        if (moves && seconds - line->time().seconds() < LyricsLayout::moveSeconds) return 0.0;
        if (singingAt(seconds, *current, until)) until = std::min(*until, seconds + untilVisibleStep(seconds));
    }
    if (!until) return std::nullopt;  // the last line is in place and sung: nothing changes any more
    return platform::boundedWait((*until - seconds) / clock_.rate());
}

bool LyricsArea::singingAt(double seconds, uint32_t current, std::optional<double>& until) const {
    bool singing = false;
    for (uint32_t index = lyrics_->firstTogetherWith(current); index <= current; ++index) {
        const WordTiming* words = lyrics_->wordsAt(index);
        const auto sung = words ? words->sungWords(lyrics_->endOf(index).value_or(seconds)) : std::vector<WordTiming::Sung>{};
        if (sung.empty()) continue;
        singing = singing || (seconds >= sung.front().begin && seconds < sung.back().end);
        for (const auto& word : sung) {
            for (const double boundary : {word.begin, word.end}) {
                if (boundary > seconds) until = std::min(until.value_or(boundary), boundary);
            }
        }
    }
    return singing;
}

double LyricsArea::untilVisibleStep(double seconds) const {
    const auto width = static_cast<float>(gtk_widget_get_width(area_));
    const auto height = static_cast<float>(gtk_widget_get_height(area_));
    const LyricsLayout::Frame frame = layout_->frameAt(seconds, width, height);
    // How fast the sung part grows now, in pixels a second of the clock.
    const double speed = (painter_->sungLength(*lyrics_, frame, seconds + probeSeconds) -
                          painter_->sungLength(*lyrics_, frame, seconds)) / probeSeconds;
    return speed > 0.0 ? std::max(visibleStep / speed, shortestStep) : probeSeconds;
}

void LyricsArea::updateTicking() {
    // Frames are looked at while something moves; in between, one wake-up at the next change.
    const auto still = stillFor();
    const bool animate = still && *still == 0.0;
    if (animate && !tickId_) tickId_ = gtk_widget_add_tick_callback(area_, tick, this, nullptr);
    // The id is zeroed as the callback is removed, so a later call cannot remove it twice.
    if (!animate && tickId_) gtk_widget_remove_tick_callback(area_, std::exchange(tickId_, 0));
    // The old timeout was computed from an earlier clock or document, so it is dropped before a
    // new one is set.
    if (wakeId_) g_source_remove(std::exchange(wakeId_, 0));
    if (still && *still > 0.0) {
        // Rounding up keeps the wake-up from falling before the line: 12.3 ms becomes 13.
        wakeId_ = g_timeout_add(static_cast<guint>(std::ceil(*still * 1000.0)), wake, this);
    }
}

gboolean LyricsArea::tick(GtkWidget* widget, GdkFrameClock*, gpointer self) {
    auto* area = static_cast<LyricsArea*>(self);
    gtk_widget_queue_draw(widget);  // ticking only while a line moves: each frame shows it elsewhere
    const auto still = area->stillFor();
    if (still && *still == 0.0) return G_SOURCE_CONTINUE;
    area->tickId_ = 0;
    area->updateTicking();
    return G_SOURCE_REMOVE;
}

gboolean LyricsArea::wake(gpointer self) {
    auto* area = static_cast<LyricsArea*>(self);
    // This timeout ends with the return below, so updateTicking must not find its id and remove
    // it.
    area->wakeId_ = 0;
    // Woken for a change: a line begins, a word is sung, its sung part has grown by a step.
    gtk_widget_queue_draw(area->area_);
    area->updateTicking();
    return G_SOURCE_REMOVE;
}

gboolean LyricsArea::scrolled(GtkEventControllerScroll* controller, double, double dy, gpointer self) {
    auto* area = static_cast<LyricsArea*>(self);
    if (!area->state_) return FALSE;
    const auto width = static_cast<float>(gtk_widget_get_width(area->area_));
    const auto height = static_cast<float>(gtk_widget_get_height(area->area_));
    const float overflow = area->painter_->stateOverflow(*area->state_, width, height);
    if (overflow <= 0.0f) return FALSE;
    const bool pixels = gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_SURFACE;
    const float step = static_cast<float>(dy) * (pixels ? 1.0f : rowsAWheelStep * area->painter_->stateRowHeight());
    const float scrolledTo = std::clamp(area->stateScrolled_ + step, 0.0f, overflow);
    if (scrolledTo == area->stateScrolled_) return TRUE;
    area->stateScrolled_ = scrolledTo;
    gtk_widget_queue_draw(area->area_);
    return TRUE;
}

void LyricsArea::snapshot(GtkSnapshot* snapshot, int width, int height, void* self) {
    auto* area = static_cast<LyricsArea*>(self);
    const double seconds = area->clock_.position();
    if (area->state_ || !area->layout_) {
        area->snapshotState(snapshot, width, height);
    } else {
        area->snapshotLyrics(snapshot, width, height, seconds);
    }
    if (area->drawnObserver_) area->drawnObserver_(area->drawnData_, seconds);
}

void LyricsArea::snapshotState(GtkSnapshot* snapshot, int width, int height) {
    const graphene_rect_t whole = wholeOf(width, height);
    cairo_t* cr = gtk_snapshot_append_cairo(snapshot, &whole);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    painter_->paintBackground(cr, *style_, w, h);
    const std::string text = state_.value_or(std::string());
    stateScrolled_ = std::min(stateScrolled_, painter_->stateOverflow(text, w, h));  // the view may have grown
    painter_->paintState(cr, *style_, text, w, h, stateScrolled_);
    cairo_destroy(cr);
    drawn_ = Shown{width, height, std::nullopt, 0.0f, {}};
}

void LyricsArea::snapshotLyrics(GtkSnapshot* snapshot, int width, int height, double seconds) {
    const LyricsLayout::Frame frame = layout_->frameAt(seconds, static_cast<float>(width), static_cast<float>(height));
    nodes_.append(snapshot, {*painter_, *style_, *lyrics_, band(width), width, height}, frame, seconds);
    drawn_ = shownIn(frame, seconds, width, height);
}

void LyricsArea::paint(cairo_t* cr, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    painter_->paintBackground(cr, *style_, w, h);
    const double seconds = clock_.position();
    if (state_ || !layout_) {
        painter_->paintState(cr, *style_, state_.value_or(""), w, h, stateScrolled_);
    } else {
        const LyricsLayout::Frame frame = layout_->frameAt(seconds, w, h);
        painter_->paintOthers(cr, *style_, *lyrics_, frame);
        // Inside its bounds, as on screen: the strip's next row it reaches into is not drawn twice.
        if (const auto bounds = painter_->currentBounds(*lyrics_, frame, band(width))) {
            cairo_save(cr);
            cairo_rectangle(cr, bounds->x, bounds->y, bounds->width, bounds->height);
            cairo_clip(cr);
            painter_->paintCurrent(cr, *style_, *lyrics_, frame, seconds, band(width));
            cairo_restore(cr);
        }
    }
    if (drawnObserver_) drawnObserver_(drawnData_, seconds);
}

}  // namespace quillo::desktop
