#include "desktop/ChartPanel.h"

#include "plugins/LoadWatch.h"
#include "desktop/LyricsWindow.h"
#include "desktop/PlayerHandOver.h"
#include "desktop/WindowLoop.h"
#include "platform/net/RunLoop.h"
#include "plugins/loader/PlugInLoader.h"
#include "platform/image/Image.h"
#include "trv/HostStringServices.h"
#include "trv/TRVQuietOwner.h"
#include "trv/TRVRecommendNode.h"
#include "trv/TRVRecommending.h"
#include "trv/TRVSong.h"

#include <atomic>
#include <chrono>

namespace quillo::desktop {
namespace {

constexpr int photoPixels = 40;
constexpr int panelWidth = 280;
constexpr auto walkLimit = std::chrono::seconds(60);

GdkTexture* textureOf(const platform::Image& image) {
    GBytes* bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    GdkTexture* texture = gdk_memory_texture_new(static_cast<int>(image.width()), static_cast<int>(image.height()),
                                                 GDK_MEMORY_R8G8B8A8, bytes, image.width() * 4);
    g_bytes_unref(bytes);
    return texture;
}

// Chart texts keep the page's character entities; they are shown decoded.
GtkWidget* label(const std::string& text, const char* cssClass) {
    GtkWidget* widget = gtk_label_new(quillo::flattenHTML(text).c_str());
    gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
    if (cssClass) gtk_widget_add_css_class(widget, cssClass);
    return widget;
}

}  // namespace

// Receives the plug-in's calls and hands them to the panel on the window's thread, as long as
// the panel lives. The artwork walk calls from its own thread.
class ChartPanel::Owner : public TRVQuietOwner, public std::enable_shared_from_this<ChartPanel::Owner> {
public:
    Owner(ChartPanel* panel, std::weak_ptr<bool> alive) : panel_(panel), alive_(std::move(alive)) {}
    // The panel while it lives; only on the window's thread.
    ChartPanel* panel() const { return alive_.expired() ? nullptr : panel_; }

    void updateRecommendCurrentCategory(const std::string& name) override {
        later([name](ChartPanel& panel) { panel.regionRead(name); });
    }
    void recommenderDidFinishRecommending(TRVRecommending&, const std::shared_ptr<TRVRecommendNode>& root) override {
        const bool walkEnded = ++handovers_ > 1;
        later([root, walkEnded](ChartPanel& panel) { panel.treeCame(root, walkEnded); });
    }
    void didFinishStrippingUrl(const std::optional<platform::URL>& url, const std::shared_ptr<TRVSong>& song) override {
        const auto address = url ? std::optional(url->absoluteString()) : std::nullopt;
        later([address, song](ChartPanel& panel) { panel.addressCame(address, song); });
    }
    void artworkMayHaveCome() {
        later([](ChartPanel& panel) { panel.showPhotos(); });
    }

private:
    template <class Task>
    void later(Task task) {
        // Only the window's thread looks at the panel, in the posted task.
        loop_->post([self = shared_from_this(), task] {
            if (ChartPanel* panel = self->panel()) task(*panel);
        });
    }

    ChartPanel* const panel_;
    // A weak reference, as every liveness guard of the host is.
    const std::weak_ptr<bool> alive_;
    // The window's thread's loop, the host's one queue of tasks to it, which also runs GLib's.
    const std::shared_ptr<platform::RunLoop> loop_ = platform::RunLoop::current();
    std::atomic<int> handovers_{0};
};

ChartPanel::ChartPanel(LyricsWindow& window)
    : window_(window), panel_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 4)), owner_(std::make_shared<Owner>(this, alive_)),
      player_(std::make_shared<NoPlayer>()) {
    g_object_ref_sink(panel_);
    gtk_widget_set_size_request(panel_, panelWidth, -1);
    status_ = label("", "dim-label");
    gtk_widget_set_margin_start(status_, 8);
    gtk_widget_set_margin_top(status_, 6);
    list_ = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_SINGLE);
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list_), FALSE);
    g_signal_connect(list_, "row-activated", G_CALLBACK(rowActivated), this);
    GtkWidget* scrolled = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), list_);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_widget_set_vexpand(scrolled, TRUE);
    gtk_box_append(GTK_BOX(panel_), status_);
    gtk_box_append(GTK_BOX(panel_), scrolled);
}

ChartPanel::~ChartPanel() {
    alive_.reset();
    loads_.reset();
    g_signal_handlers_disconnect_by_data(list_, this);
    g_object_unref(panel_);
}

void ChartPanel::refresh() {
    std::string error;
    recommender_ = PlugInLoader::loadNamedAs<TRVRecommending>(PlugInLoader::searchDirectories(), "Vista", owner_, error);
    if (!recommender_) {
        setStatus("No charts: " + error);
        settled_ = true;
        return;
    }
    setStatus("Asking for the charts ...");
    // Each blocking load of the artwork walk comes after the photo before it was set.
    loads_ = std::make_unique<LoadWatch>([owner = owner_](const platform::URLRequest&) {
        owner->artworkMayHaveCome();
    });
    if (!recommender_->refresh()) {
        setStatus("No charts: the chart site could not be asked");
        settled_ = true;
    }
}

void ChartPanel::setPlayer(std::shared_ptr<PlayerHandOver> player) { player_ = std::move(player); }

bool ChartPanel::settled() const { return settled_; }

void ChartPanel::close() {
    loads_.reset();
    if (!recommender_) return;
    std::weak_ptr<TRVRecommending> held = recommender_;
    recommender_->cancel();
    recommender_.reset();
    const auto deadline = std::chrono::steady_clock::now() + walkLimit;
    WindowLoop::runUntil([&] { return held.expired() || std::chrono::steady_clock::now() > deadline; });
}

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

void ChartPanel::regionRead(const std::string& name) { setStatus("Reading the chart of " + name + " ..."); }

void ChartPanel::treeCame(const std::shared_ptr<TRVRecommendNode>& root, bool walkEnded) {
    if (!root) {
        setStatus("No charts: the chart site could not be read");
        settled_ = true;
        return;
    }
    if (!filled_) fill(*root);
    showPhotos();
    setStatus(walkEnded ? "Top songs: double-click one to play it" : "Top songs: fetching the artists' photos ...");
    if (walkEnded) {
        settled_ = true;
        loads_.reset();
    }
}

void ChartPanel::fill(const TRVRecommendNode& root) {
    filled_ = true;
    for (const auto& region : *root.children()) {
        GtkWidget* heading = label(region->song()->localizedName().value_or(""), "heading");
        gtk_widget_set_margin_top(heading, 8);
        gtk_widget_set_margin_start(heading, 8);
        gtk_list_box_append(GTK_LIST_BOX(list_), heading);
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
    GtkWidget* photo = gtk_image_new_from_icon_name("avatar-default-symbolic");
    gtk_image_set_pixel_size(GTK_IMAGE(photo), photoPixels);
    GtkWidget* words = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_append(GTK_BOX(words), label(song->name().value_or(""), nullptr));
    gtk_box_append(GTK_BOX(words), label(song->artist().value_or(""), "dim-label"));
    gtk_box_append(GTK_BOX(box), photo);
    gtk_box_append(GTK_BOX(box), words);
    gtk_list_box_append(GTK_LIST_BOX(list_), box);
    rows_.push_back({song, gtk_widget_get_parent(box), photo});
}

void ChartPanel::showPhotos() {
    for (Row& row : rows_) {
        if (row.hasPhoto) continue;
        const auto artwork = row.song->artwork();
        if (!artwork) continue;
        GdkTexture* texture = textureOf(*artwork);
        gtk_image_set_from_paintable(GTK_IMAGE(row.photo), GDK_PAINTABLE(texture));
        g_object_unref(texture);
        row.hasPhoto = true;
        changed();
    }
}

void ChartPanel::activate(size_t song) {
    if (song >= rows_.size()) return;
    const Row& row = rows_[song];
    const std::string title = row.song->name().value_or("");
    if (!recommender_ || !recommender_->urlForSong(row.song)) {
        window_.setMessage("Cannot look up the address of " + title);
        return;
    }
    window_.setMessage("Looking up the address of " + title + " ...");
}

void ChartPanel::addressCame(const std::optional<std::string>& url, const std::shared_ptr<TRVSong>& song) {
    const std::string title = song ? song->name().value_or("") : "";
    if (!url) {
        window_.setMessage("No playable address for " + title);
        return;
    }
    window_.setMessage("Handing " + title + " to the player ...");
    player_->openUri(*url, [owner = owner_, title, address = *url](const std::optional<std::string>& refused) {
        if (ChartPanel* panel = owner->panel()) panel->handedOver(title, address, refused);
    });
}

void ChartPanel::handedOver(const std::string& title, const std::string& url, const std::optional<std::string>& refused) {
    window_.setMessage(refused ? "Cannot play " + title + " (" + url + "): " + *refused
                               : "Playing " + title + " (" + url + ")");
}

void ChartPanel::rowActivated(GtkListBox*, GtkListBoxRow* row, gpointer data) {
    auto* self = static_cast<ChartPanel*>(data);
    for (size_t index = 0; index < self->rows_.size(); ++index) {
        if (self->rows_[index].row == GTK_WIDGET(row)) self->activate(index);
    }
}

}  // namespace quillo::desktop
