/*
 * Carries a window request between processes as a dictionary of named, typed values: toVariant()
 * writes them and fromVariant() reads them back under the same keys and types, so a new option
 * needs a line in both. Style and file are written only when set. The reader starts from a default
 * request, and a lookup fails for a missing key and for a value of another type alike; sizes and
 * the player number are also checked for their range.
 */
#include "desktop/WindowRequest.h"

#include "desktop/LyricsStyle.h"

namespace quillo::desktop {
namespace {

// A size from another process of the session, kept only when a window can have it.
void sizeIn(GVariantDict* dictionary, const char* key, int& size) {
    constexpr int largest = 8192;
    int value = 0;
    // 1 and 8192 are taken; 0, -5 and 8193 leave the size as it was.
    if (g_variant_dict_lookup(dictionary, key, "i", &value) && value > 0 && value <= largest) size = value;
}

std::string textIn(GVariantDict* dictionary, const char* key) {
    const char* text = nullptr;
    // The pointer is borrowed from the dictionary, so the text is copied before the dictionary
    // goes.
    return g_variant_dict_lookup(dictionary, key, "&s", &text) ? text : "";
}

}  // namespace

GVariant* WindowRequest::toVariant() const {
    GVariantDict dictionary;
    g_variant_dict_init(&dictionary, nullptr);
    const LyricsWindow::Options& window = options.window;
    g_variant_dict_insert(&dictionary, "compact", "b", window.mode == LyricsLayout::Mode::compact);
    if (window.style) g_variant_dict_insert(&dictionary, "style", "s", std::string(window.style->name).c_str());
    g_variant_dict_insert(&dictionary, "width", "i", window.width);
    g_variant_dict_insert(&dictionary, "height", "i", window.height);
    g_variant_dict_insert(&dictionary, "player", "i", static_cast<int>(options.player));
    g_variant_dict_insert(&dictionary, "player-name", "s", options.playerName.c_str());
    if (options.file) g_variant_dict_insert(&dictionary, "file", "s", options.file->c_str());
    g_variant_dict_insert(&dictionary, "charts", "b", options.charts);
    g_variant_dict_insert(&dictionary, "at", "d", options.at);
    g_variant_dict_insert(&dictionary, "new-window", "b", newWindow);
    g_variant_dict_insert(&dictionary, "raise", "b", raise);
    return g_variant_dict_end(&dictionary);
}

WindowRequest WindowRequest::fromVariant(GVariant* variant) {
    WindowRequest request;
    GVariantDict* dictionary = g_variant_dict_new(variant);
    LyricsWindow::Options& window = request.options.window;
    gboolean flag = FALSE;
    if (g_variant_dict_lookup(dictionary, "compact", "b", &flag) && flag) window.mode = LyricsLayout::Mode::compact;
    window.style = LyricsStyle::named(textIn(dictionary, "style"));
    sizeIn(dictionary, "width", window.width);
    sizeIn(dictionary, "height", window.height);
    int player = 0;
    // The number is checked before the cast, so that one outside 0 to follow leaves the default
    // instead of becoming an enum value.
    if (g_variant_dict_lookup(dictionary, "player", "i", &player) && player >= 0 &&
        player <= static_cast<int>(WindowSession::PlayerUse::follow)) {
        request.options.player = static_cast<WindowSession::PlayerUse>(player);
    }
    request.options.playerName = textIn(dictionary, "player-name");
    if (const std::string file = textIn(dictionary, "file"); !file.empty()) request.options.file = file;
    // The flag still holds what an earlier lookup wrote, so the lookup's own result guards it:
    // otherwise a missing "charts" would take over the value of "compact".
    request.options.charts = g_variant_dict_lookup(dictionary, "charts", "b", &flag) && flag;
    g_variant_dict_lookup(dictionary, "at", "d", &request.options.at);
    request.newWindow = g_variant_dict_lookup(dictionary, "new-window", "b", &flag) && flag;
    request.raise = g_variant_dict_lookup(dictionary, "raise", "b", &flag) && flag;
    g_variant_dict_unref(dictionary);
    return request;
}

}  // namespace quillo::desktop
