/*
 * Shows the chart tree as a GTK list and sends chosen songs to a player. A refresh starts a lookup
 * whose callbacks move the panel on: region names update the status line, the finished tree fills
 * the rows, artwork steps add photos, and the end of the walk marks the panel settled. Activating
 * a row starts a second lookup on the same object, whose address goes to the player, and the
 * outcome appears as a message in the window. Until a refresh has opened the plug-in, or after
 * closing, activation can only report failure.
 */
#include "desktop/ChartPanel.h"

#include "desktop/LyricsWindow.h"
#include "desktop/PlayerHandOver.h"
#include "platform/image/Image.h"
#include "services/Translation.h"
#include "trv/HostStringServices.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVSong.h"

#include <chrono>

namespace quillo::desktop {
namespace {

constexpr int photoPixels = 40;
constexpr int panelWidth = 280;
constexpr auto chartsLimit = std::chrono::minutes(2);
constexpr auto addressLimit = std::chrono::seconds(60);

// Rows are packed at four bytes a pixel, so a 40-pixel-wide image has a stride of 160.
// `g_bytes_new` copies the pixels, so the texture does not depend on the image staying alive. The
// caller owns the returned reference.
GdkTexture* textureOf(const platform::Image& image) {
    GBytes* bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    GdkTexture* texture = gdk_memory_texture_new(static_cast<int>(image.width()), static_cast<int>(image.height()),
                                                 GDK_MEMORY_R8G8B8A8, bytes, image.width() * 4);
    g_bytes_unref(bytes);
    return texture;
}

// Chart texts keep the page's character entities; they are shown decoded.
GtkWidget* label(const std::string& text, const char* cssClass) {
    // The decoded text is set as plain text, not Pango markup, so a title containing "&" or "<"
    // shows as it is.
    GtkWidget* widget = gtk_label_new(quillo::flattenHTML(text).c_str());
    gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
    if (cssClass) gtk_widget_add_css_class(widget, cssClass);
    return widget;
}

}  // namespace

ChartPanel::ChartPanel(LyricsWindow& window)
    : window_(window), panel_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 4)), player_(std::make_shared<NoPlayer>()) {
    // Takes over the floating reference, so the panel's widgets live until the destructor even if
    // the window drops them earlier.
    g_object_ref_sink(panel_);
    gtk_widget_set_size_request(panel_, panelWidth, -1);
    status_ = label("", "dim-label");
    gtk_widget_set_margin_start(status_, 8);
    gtk_widget_set_margin_top(status_, 6);
    list_ = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_SINGLE);
    // A single click only selects; a double click or Enter activates, so browsing the list does
    // not start lookups.
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list_), FALSE);
    g_signal_connect(list_, "row-activated", G_CALLBACK(rowActivated), this);
    GtkWidget* scrolled = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), list_);
    // There is no sideways scrolling: long names are cut with an ellipsis by their labels instead
    // of widening the list.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_widget_set_vexpand(scrolled, TRUE);
    gtk_box_append(GTK_BOX(panel_), status_);
    gtk_box_append(GTK_BOX(panel_), scrolled);
}

// Order matters. Liveness ends first, so a late player answer finds the panel gone; then the
// lookup goes, whose listeners hold `this`. The signal is disconnected because the list can
// outlive this object if something else still holds the widgets. The panel's own reference is
// released last.
ChartPanel::~ChartPanel() {
    alive_.end();
    lookup_.reset();
    g_signal_handlers_disconnect_by_data(list_, this);
    g_object_unref(panel_);
}

void ChartPanel::refresh() {
    std::string error;
    // Assigning drops any earlier lookup before the new one is asked.
    lookup_ = RecommenderLookup::open("Vista", error);
    if (!lookup_) {
        setStatus(tr("No charts: {}", {error}));
        settled_ = true;
        return;
    }
    setStatus(tr("Asking for the charts ..."));
    // These callbacks capture `this` bare, which relies on `lookup_` being a member that the
    // destructor resets before the widgets go.
    RecommenderLookup::ChartsListener listener{[this](const std::string& name) { regionRead(name); },
                                               [this](RecommenderLookup::Charts charts) { chartsCame(charts); },
                                               [this](size_t, size_t, const std::string&) { showPhotos(); },
                                               [this] { walkEnded(); }};
    if (!lookup_->charts(chartsLimit, std::move(listener))) {
        setStatus(tr("No charts: the chart site could not be asked"));
        settled_ = true;
    }
}

void ChartPanel::setPlayer(std::shared_ptr<PlayerHandOver> player) { player_ = std::move(player); }

bool ChartPanel::settled() const { return settled_; }

// The rows stay visible, but activating one now reports that its address cannot be looked up.
void ChartPanel::close() { lookup_.reset(); }

std::string ChartPanel::status() const { return gtk_label_get_text(GTK_LABEL(status_)); }

size_t ChartPanel::photoCount() const {
    size_t count = 0;
    for (const Row& row : rows_) count += row.hasPhoto ? 1 : 0;
    return count;
}

void ChartPanel::setStatus(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(status_), text.c_str());
    changed();
}

void ChartPanel::changed() const {
    if (observer_) observer_();
}

void ChartPanel::regionRead(const std::string& name) { setStatus(tr("Reading the chart of {} ...", {name})); }

// A missing tree means failure: a time-out has its own wording and other causes share one. The
// panel is then settled, since no photos will follow. With a tree it stays unsettled until the
// walk ends.
void ChartPanel::chartsCame(const RecommenderLookup::Charts& charts) {
    if (!charts.root) {
        setStatus(charts.status == LookupStatus::timedOut ? tr("No charts: the chart site did not answer in time")
                                                          : tr("No charts: the chart site could not be read"));
        settled_ = true;
        return;
    }
    // Rows are built once, so a second refresh keeps the existing ones instead of listing each
    // song twice.
    if (!filled_) fill(*charts.root);
    showPhotos();
    setStatus(tr("Top songs: fetching the artists' photos ..."));
}

void ChartPanel::walkEnded() {
    // A last pass picks up artwork set since the previous progress callback.
    showPhotos();
    setStatus(tr("Top songs: double-click one to play it"));
    settled_ = true;
}

// Headings sit in the list but not in `rows_`, so the two count differently: with one region of
// two songs, the songs are list rows 1 and 2 but `rows_` entries 0 and 1.
void ChartPanel::fill(const TRVRecommendNode& root) {
    filled_ = true;
    for (const auto& region : *root.children()) {
        GtkWidget* heading = label(region->song()->localizedName().value_or(""), "heading");
        gtk_widget_set_margin_top(heading, 8);
        gtk_widget_set_margin_start(heading, 8);
        gtk_list_box_append(GTK_LIST_BOX(list_), heading);
        // GtkListBox wraps a child that is not a row in a row of its own; that wrapper, reached as
        // the parent, carries the activatable and selectable settings.
        GtkWidget* headingRow = gtk_widget_get_parent(heading);
        gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(headingRow), FALSE);
        gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(headingRow), FALSE);
        ++regions_;
        for (const auto& node : *region->children()) addSong(node->song());
    }
}

void ChartPanel::addSong(const std::shared_ptr<TRVSong>& song) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_margin_start(box, 8);
    gtk_widget_set_margin_top(box, 2);
    gtk_widget_set_margin_bottom(box, 2);
    // A generic avatar holds the place until the walk sets the song's artwork, and remains if none
    // comes.
    GtkWidget* photo = gtk_image_new_from_icon_name("avatar-default-symbolic");
    gtk_image_set_pixel_size(GTK_IMAGE(photo), photoPixels);
    GtkWidget* words = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(words), label(song->name().value_or(""), nullptr));
    gtk_box_append(GTK_BOX(words), label(song->artist().value_or(""), "dim-label"));
    gtk_box_append(GTK_BOX(box), photo);
    gtk_box_append(GTK_BOX(box), words);
    gtk_list_box_append(GTK_LIST_BOX(list_), box);
    // The shared song keeps its artwork and address reachable for as long as the row exists. The
    // widget pointers are borrowed: the list owns them.
    rows_.push_back({song, gtk_widget_get_parent(box), photo});
}

// Can be called at any time and repeatedly: rows that have a photo are skipped, and rows whose
// song has no artwork yet are tried again on the next call. The observer is told once for each
// photo added.
void ChartPanel::showPhotos() {
    for (Row& row : rows_) {
        if (row.hasPhoto) continue;
        const auto artwork = row.song->artwork();
        if (!artwork) continue;
        GdkTexture* texture = textureOf(*artwork);
        gtk_image_set_from_paintable(GTK_IMAGE(row.photo), GDK_PAINTABLE(texture));
        // The image widget keeps its own reference, so the one from `textureOf` is given back.
        g_object_unref(texture);
        row.hasPhoto = true;
        changed();
    }
}

// `song` indexes `rows_`, headings not counted; an index past the end is ignored. The answer
// arrives later through `addressCame`.
void ChartPanel::activate(size_t song) {
    if (song >= rows_.size()) return;
    const Row& row = rows_[song];
    const std::string title = row.song->name().value_or("");
    // No progress listener is given, since the window's message already tells that the lookup is
    // running.
    RecommenderLookup::AddressListener listener{nullptr, [this](RecommenderLookup::Address address) {
                                                    const auto url = address.url ? std::optional(address.url->absoluteString())
                                                                                 : std::nullopt;
                                                    addressCame(url, address.song);
                                                }};
    if (!lookup_ || !lookup_->url(row.song, addressLimit, std::move(listener))) {
        window_.setMessage(tr("Cannot look up the address of {}", {title}));
        return;
    }
    window_.setMessage(tr("Looking up the address of {} ...", {title}));
}

void ChartPanel::addressCame(const std::optional<std::string>& url, const std::shared_ptr<TRVSong>& song) {
    const std::string title = song ? song->name().value_or("") : "";
    if (!url) {
        window_.setMessage(tr("No playable address for {}", {title}));
        return;
    }
    window_.setMessage(tr("Handing {} to the player ...", {title}));
    // The player may answer after the panel went.
    player_->openUri(*url, [this, alive = alive_.watch(), title, address = *url](const std::optional<std::string>& refused) {
        // The title and address were copied into the callback because the originals are gone by
        // the time the player answers. Liveness is checked before `this` is touched.
        if (alive.alive()) handedOver(title, address, refused);
    });
}

// An empty `refused` means the player accepted the address; otherwise it holds the reason shown.
void ChartPanel::handedOver(const std::string& title, const std::string& url, const std::optional<std::string>& refused) {
    window_.setMessage(refused ? tr("Cannot play {} ({}): {}", {title, url, *refused}) : tr("Playing {} ({})", {title, url}));
}

// Finds the song by its row widget rather than by the row's list index, which also counts the
// region headings.
void ChartPanel::rowActivated(GtkListBox*, GtkListBoxRow* row, gpointer data) {
    auto* self = static_cast<ChartPanel*>(data);
    for (size_t index = 0; index < self->rows_.size(); ++index) {
        if (self->rows_[index].row == GTK_WIDGET(row)) self->activate(index);
    }
}

}  // namespace quillo::desktop
