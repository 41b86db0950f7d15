#include "cli/HelpText.h"

#include "plugins/PlugInLoader.h"

#include <algorithm>

namespace quillo::cli {
namespace {

struct Setting {
    std::string_view key;
    std::string_view meaning;
    std::string_view shown = {};  // how the key is named, when not by itself
};

// Every user-defaults key the program and its plug-ins read, with its default.
constexpr Setting kSettings[] = {
    {"AppleLanguages", "the languages of the plug-ins' wording and the greetings, e.g. [\"zh-Hans\"]\n"
                       "(default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)"},
    {"lyricsFont", "the font the lines are measured in (default \"DejaVu Sans 24\")"},
    {"lyricsIdeoFont", "the font for Chinese and Japanese characters (default \"WenQuanYi Micro Hei 24\")"},
    {"birthday", "the user's birthday as \"MM-DD\", greeted in the lyrics (default none)"},
    {"senseBirthdayBlessed", "whether that greeting is done with for today; written by each run that shows lyrics",
     "senseBirthdayBlessed, senseChineseNewYearBlessed, senseGregorianNewYearBlessed"},
    {"MercuryURLBase", "the lyrics site (default \"http://www.qianqianlrc.com\")"},
    {"MercuryVendorNames", "the six site names taken out of the lyrics found (default \"千千歌词\",\n"
                           "\"歌词千千\" and four made from MercuryURLBase)"},
    {"VistaWebBase", "the chart site (default \"http://music.yueku.com\")"},
    {"VistaImageBase", "the artist photos' host (default \"http://img.yueku.com\")"},
};

constexpr std::string_view kKeyColumn = "                      ";  // the meanings start here

constexpr std::string_view kEnvironment =
    "Environment:\n"
    "  QUILLO_DEFAULTS=FILE     the settings file (else $XDG_CONFIG_HOME/quillo/defaults.json)\n"
    "  XDG_CONFIG_HOME=DIR      the folder holding quillo/defaults.json (default ~/.config)\n"
    "  QUILLO_TODAY=YYYY-MM-DD  the day the greetings take as today (default: the local date)";


constexpr std::string_view kGlobalOptions =
    "The global options (--set, --defaults, --lang, --plugins, --no-greetings: see 'quillo --help')\n"
    "may also follow the command name.";

constexpr std::string_view kGreetings =
    "Greetings: on the user's birthday (the setting birthday) the second lyrics document a run\n"
    "shows gains a few greeting lines, on the eve of the Chinese New Year and on 1 January the\n"
    "third; --no-greetings leaves them out.";

// "  KEY   meaning", the meaning's later lines under its first (and all of it under a long key).
std::string settingLine(const Setting& setting) {
    std::string line = "  " + std::string(setting.shown.empty() ? setting.key : setting.shown);
    if (line.size() < kKeyColumn.size()) {
        line.append(kKeyColumn.size() - line.size(), ' ');
    } else {
        line.append("\n").append(kKeyColumn);
    }
    for (const char c : setting.meaning) {
        line += c;
        if (c == '\n') line += kKeyColumn;
    }
    return line + "\n";
}

std::string settingLines(std::initializer_list<std::string_view> keys) {
    std::string lines;
    for (const Setting& setting : kSettings) {
        if (std::find(keys.begin(), keys.end(), setting.key) != keys.end()) lines += settingLine(setting);
    }
    return lines;
}

std::string exitCodeLines(std::initializer_list<HelpText::ExitCode> exitCodes) {
    std::string lines = "Exit codes:\n";
    for (const auto& [code, meaning] : exitCodes) {
        std::string line = "  " + std::string(code);
        line.append(line.size() < 9 ? 9 - line.size() : 1, ' ');
        lines += line + std::string(meaning) + "\n";
    }
    return lines;
}

std::string plugInFolders() {
    std::string text = "Plug-ins: the NAME.plugin bundles of --plugins DIR, else of the first of these folders that\n"
                       "exists:\n";
    for (const auto& directory : PlugInLoader::searchDirectories(std::nullopt)) text += "  " + directory.string() + "\n";
    return text;
}

}  // namespace

std::string HelpText::commandFooter(std::string_view about, std::initializer_list<ExitCode> exitCodes,
                                    std::initializer_list<std::string_view> settings) {
    std::string text(about);
    text += "\n\n" + exitCodeLines(exitCodes) + "\n";
    text += settings.size() == 0 ? "Settings it reads: none.\n\n"
                                 : "Settings it reads (see 'quillo --help'):\n" + settingLines(settings) + "\n";
    return text + std::string(kGlobalOptions) + "\n\n" + std::string(kEnvironment);
}

std::string HelpText::programFooter() {
    std::string text = "Each command's --help tells more. The global options may stand before or after the command\n"
                       "name.\n\n" +
                       std::string(kGreetings) + "\n\n" + plugInFolders() + "\n" +
                       exitCodeLines({{"0", "the command did its work"},
                                      {"1", "it could not (see the command's --help)"},
                                      {"2", "a usage error, or a file that cannot be read or written"}}) +
                       "\n" + std::string(kEnvironment) + "\n\nSettings (in the settings file, or --defaults FILE; --set KEY=VALUE for one run):\n";
    for (const Setting& setting : kSettings) text += settingLine(setting);
    text.pop_back();  // the help ends the footer's last line itself
    return text;
}

}  // namespace quillo::cli
