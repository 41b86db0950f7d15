/*
 * Keeps the window's size, mode and style under one key of a JSON file and reads them back.
 * Reading checks each value by itself, so one of a wrong type or range falls back to its default
 * while the others are kept. Saving starts from what reading gives and replaces what the present
 * mode tells, so the size kept for the other mode survives.
 */
#include "desktop/WindowState.h"

#include "platform/settings/UserDefaults.h"

#include <glib.h>

namespace quillo::desktop {
namespace {

const char* const stateKey = "window";

// The value under the name when it is a number of pixels a window can have, else the fallback.
int sizeIn(const nlohmann::json& state, const char* name, int fallback) {
    constexpr int largest = 8192;
    const auto found = state.find(name);
    if (found == state.end() || !found->is_number_integer()) return fallback;
    const auto value = found->get<long long>();
    // The range is checked before the number is narrowed to int: 0 and 8193 give the fallback,
    // 8192 passes.
    return value > 0 && value <= largest ? static_cast<int>(value) : fallback;
}

}  // namespace

std::filesystem::path WindowState::file() {
    return std::filesystem::path(g_get_user_state_dir()) / "quillo" / "window.json";
}

LyricsWindow::Options WindowState::windowOptions() const {
    LyricsWindow::Options options;
    options.mode = compact ? LyricsLayout::Mode::compact : LyricsLayout::Mode::full;
    options.style = LyricsStyle::named(style);
    options.width = compact ? compactWidth : width;
    // The strip has a width of its own but no height, so the full window's height goes along in
    // both modes.
    options.height = height;
    return options;
}

WindowState WindowState::load() {
    WindowState state;
    const auto stored = platform::UserDefaults(file().string()).value(stateKey);
    if (!stored || !stored->is_object()) return state;
    state.width = sizeIn(*stored, "width", state.width);
    state.height = sizeIn(*stored, "height", state.height);
    state.compactWidth = sizeIn(*stored, "compactWidth", state.compactWidth);
    if (const auto compact = stored->find("compact"); compact != stored->end() && compact->is_boolean()) {
        state.compact = compact->get<bool>();
    }
    if (const auto style = stored->find("style"); style != stored->end() && style->is_string()) {
        const std::string name = style->get<std::string>();
        // A name that LyricsStyle does not know leaves the style empty, as if none had been
        // stored.
        if (LyricsStyle::named(name)) state.style = name;
    }
    return state;
}

bool WindowState::remember(const LyricsWindow& window) {
    // Loaded first because the window tells one mode's size only: closing a strip 700 wide changes
    // compactWidth and leaves a stored 900 by 560 as it was.
    WindowState state = load();
    const auto [width, height] = window.size();
    state.compact = window.options().mode == LyricsLayout::Mode::compact;
    if (state.compact) {
        state.compactWidth = width;
    } else {
        state.width = width;
        state.height = height;
    }
    state.style = window.options().style ? std::string(window.options().style->name) : "";
    nlohmann::json stored = {{"width", state.width}, {"height", state.height}, {"compactWidth", state.compactWidth},
                             {"compact", state.compact}};
    if (!state.style.empty()) stored["style"] = state.style;
    return platform::UserDefaults(file().string()).persist(stateKey, stored);
}

}  // namespace quillo::desktop
