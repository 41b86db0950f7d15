/*
 * Opens the desktop lyrics window from the command line. The choices parsed here are laid over the
 * window state remembered from last time to make the session options. A screenshot runs its own
 * session directly, while an ordinary start goes through the single application, which may pass
 * the request to a window already running. Both routes finish by ending the artwork walks, which
 * run on their own threads and must not outlive the program. Another command can reuse the window
 * options, their checking and the direct session through the static methods.
 */
#include "cli/window/WindowCommand.h"

#include "MercurySettingTable.h"
#include "services/Translation.h"
#include "TFVistaSettingTable.h"
#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "desktop/LyricsApplication.h"
#include "desktop/LyricsStyle.h"
#include "platform/net/URLLoader.h"
#include "platform/settings/PlatformSettings.h"
#include "plugins/RecommenderLookup.h"
#include "services/HostSettings.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace quillo::cli {
namespace {

// How long a walk may take to end once its loads have been ended: far more than it needs.
constexpr std::chrono::seconds walkEndLimit{5};

// The chart panels' artwork walks run the plug-in's code on threads of their own: the program
// ends after them, their loads ended now rather than by their own time-outs.
void endWalks() {
    // The loads are ended before the wait; the other way round, the wait could be used up by a
    // load running towards its own time-out.
    platform::URLLoader::setDeadline(std::chrono::steady_clock::now());
    RecommenderLookup::waitForWalks(std::chrono::steady_clock::now() + walkEndLimit);
}

// Upper bound in pixels for each side given to --size.
constexpr int largestSide = 8192;

// The trailing %c catches leftovers: "900x560" converts two values and passes, "900x560px"
// converts three and "900" only one, so both fail. Zero, negative and oversized sides are refused
// too. `width` and `height` may already be overwritten when it returns false, so the caller must
// drop them.
bool readSize(const std::string& text, int& width, int& height) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 &&
           width <= largestSide && height <= largestSide;
}

}  // namespace

CLI::App* WindowCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("window", CommandPlaces::summary("window"));
    CLI::Option* file =
        command->add_option("--file", file_, "Show the LRC FILE, its clock starting at --at, instead of following the player")
            ->type_name("FILE");
    // A file and a player are rival sources for the lyrics, so giving both is a usage error.
    command->add_option("--player", player_, "Follow the player NAME (as playerctl -p; default: the one playing)")
        ->type_name("NAME")
        ->excludes(file);
    command->add_flag("--charts", charts_, "Show Vista's top songs in a side panel (VistaWebBase, VistaImageBase)");
    command->add_flag("--new-window", newWindow_, "Open another window, beside those of the quillo window running");
    addWindowOptions(*command, choices_);
    command->footer(HelpText::commandFooter(
        "Without --file the window follows the player that tells what it plays over MPRIS (mpv\n"
        "with mpv-mpris, VLC, ...): its track's lyrics from the player's text, an .lrc beside the\n"
        "file, the file's tags, the cache or the lyrics site (MercuryURLBase), at its position.\n"
        "Keys: + and - move the offset by 0.1 s, s saves it into the lyrics' file, n and p show\n"
        "the other lyrics the lyrics site had for the song.\n"
        "The current line is highlighted, the lines around it are those that fit the window in\n"
        "the lyrics fonts; word-timed lines (<mm:ss.xx> before the words) colour the sung part.\n"
        "Double-clicking a chart song looks up its playable address and hands it to the player.\n"
        "Compact mode is undecorated and asks to stay above other windows (X11; on Wayland the\n"
        "desktop decides); c switches between it and the full window.\n"
        "One quillo window runs per session (its D-Bus name is the application id): a later start\n"
        "raises its window, or shows there what it asks for (--file, --compact, ...; the settings\n"
        "stay the running one's), and ends;\n"
        "--new-window opens another window instead. The window's size, compact mode and style are\n"
        "remembered in $XDG_STATE_HOME/quillo/window.json (~/.local/state) for the next start;\n"
        "--screenshot runs alone, from the command line only, and remembers nothing. Examples:\n"
        "  quillo window --file song.lrc\n"
        "  quillo window --file song.lrc --compact --style dark\n"
        "  quillo window --new-window --file other.lrc\n"
        "  quillo window --file song.lrc --size 800x500 --at 42 --screenshot shot.png",
        {{"0", N_("the last window was closed, the request handed to the quillo window running, or the screenshot written")},
         {"1", N_("no display could be opened, the session bus refused the application id, or the screenshot could not be written")},
         {"2", N_("a usage error, or with --screenshot a --file that cannot be read")}},
        {settings::lyricsFont, settings::lyricsIdeoFont, mercury::settings::urlBase, vista::settings::webBase, vista::settings::imageBase,
         platform::settings::languages}));
    return command;
}

// Binds the options to `choices` by reference, so that object must live until parsing is done. The
// option pointers are gathered in an array so that one loop can make each of them depend on
// `needs`.
void WindowCommand::addWindowOptions(CLI::App& command, Choices& choices, CLI::Option* needs) {
    CLI::Option* added[] = {
        command.add_flag("--compact", choices.compact, "One or two lines in an undecorated window kept above others"),
        command.add_option("--style", choices.style, "light or dark (default: the desktop's)")->type_name("STYLE"),
        command.add_option("--size", choices.size, "The window's size in pixels, e.g. 900x560")->type_name("WxH"),
        command.add_option("--at", choices.at, "Start the lyrics clock at SECONDS (the screenshot's moment)")
            ->type_name("SECONDS")
            ->check(CLI::Range(0.0, 86400.0)),
        command.add_option("--screenshot", choices.screenshot, "Render the window once into the PNG file and exit")
            ->type_name("PNG"),
    };
    if (!needs) return;
    for (CLI::Option* option : added) option->needs(needs);
}

// Starts from the given state and lets the command line override it. Options left out keep the
// state's values: with no --size, the remembered width and height stand. On false, `options` may
// be half filled and must not be used.
bool WindowCommand::apply(const Choices& choices, desktop::WindowSession::Options& options,
                          const desktop::WindowState& state) {
    desktop::WindowState start = state;
    // The flag can only turn compact mode on: a remembered compact window stays compact when
    // --compact is absent.
    start.compact = start.compact || choices.compact;
    options.window = start.windowOptions();
    if (!choices.style.empty()) {
        options.window.style = desktop::LyricsStyle::named(choices.style);
        // An unknown name yields no style, which is how a wrong value is noticed.
        if (!options.window.style) {
            std::cerr << "quillo: --style is light or dark, not " << choices.style << '\n';
            return false;
        }
    }
    if (!choices.size.empty() && !readSize(choices.size, options.window.width, options.window.height)) {
        std::cerr << "quillo: --size is WIDTHxHEIGHT in pixels (at most " << largestSide << "), not " << choices.size
                  << '\n';
        return false;
    }
    options.at = choices.at;
    if (!choices.screenshot.empty()) options.screenshot = choices.screenshot;
    return true;
}

// The exit code stays 1 unless the session opens. The inner block destroys the session before the
// walks are ended, so nothing it owns is still in use while the program waits for their threads.
int WindowCommand::runSession(desktop::WindowSession::Options options) {
    int code = 1;
    {
        desktop::WindowSession session(std::move(options));
        if (session.open()) code = session.run();
    }
    endWalks();
    return code;
}

int WindowCommand::run() {
    // A screenshot is one rendering of what the command line asks, never of what was remembered.
    const bool single = !choices_.screenshot.empty();
    desktop::WindowSession::Options options;
    // A wrong option has already been explained on standard error by `apply`, so only the usage
    // code is returned.
    if (!apply(choices_, options, single ? desktop::WindowState{} : desktop::WindowState::load())) return 2;
    using PlayerUse = desktop::WindowSession::PlayerUse;
    // The request may be served by a window started in another directory, so the path is made
    // absolute here: "sub/../a.lrc" given in /music becomes "/music/a.lrc". Normalising works on
    // the text alone and does not look at the disk.
    if (!file_.empty()) options.file = std::filesystem::absolute(file_).lexically_normal().string();
    options.charts = charts_;
    // Without a file the player is followed. With a file and --charts it is needed only to receive
    // the chosen chart songs, and with a file alone it is not used.
    options.player = file_.empty() ? PlayerUse::follow : charts_ ? PlayerUse::handOver : PlayerUse::none;
    options.playerName = player_;
    // Returning here keeps a screenshot away from the shared application, so it cannot be handed
    // to a running window.
    if (single) return runSession(std::move(options));
    desktop::WindowRequest request;
    request.options = std::move(options);
    request.newWindow = newWindow_;
    const Choices none;
    // True when nothing particular was asked for, so bringing up the existing window is enough.
    // Values are compared with the defaults, so "--at 0" counts as not given. `newWindow_` is not
    // part of the test: --new-window alone sets both fields of the request.
    request.raise = file_.empty() && player_.empty() && !charts_ && choices_.compact == none.compact &&
                    choices_.style == none.style && choices_.size == none.size && choices_.at == none.at;
    const int code = desktop::LyricsApplication::serve(request);
    endWalks();
    return code;
}

}  // namespace quillo::cli
