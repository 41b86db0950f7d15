/*
 * Composes the footers shown under the program's and the commands' help. Both kinds are handed out
 * as functions, so nothing is translated or looked up until the help is printed, when the language
 * is already chosen. Settings pass from the tables through settingRows, which merges and
 * translates them, to settingLine, which sets them in two columns; a command's footer keeps the
 * rows it names, the program's footer prints them all. Texts marked N_ are constants that tr
 * translates on use.
 */
#include "cli/HelpText.h"

#include "plugins/loader/PlugInLoader.h"
#include "services/Translation.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillo::cli {
namespace {

// One setting's row of the help: its key, or the keys told together, and what it means.
struct SettingRow {
    // The key of the row's first setting, and the one settingLines compares; keys that joined the
    // row later appear in shown alone.
    std::string_view key;
    std::string shown;
    std::string meaning;
};

// Every setting of the program, a row each; a setting without a help line of its own joins the
// row before it.
std::vector<SettingRow> settingRows() {
    std::vector<SettingRow> rows;
    for (const auto table : settingTables()) {
        for (const platform::Setting& setting : table) {
            // Table order matters here: a setting "b" without help right after "a" turns that row
            // into "a, b". The very first setting gets a row even without help, as there is none
            // to join.
            if (setting.help.empty() && !rows.empty()) {
                rows.back().shown.append(", ").append(setting.key);
                continue;
            }
            std::string meaning = tr(setting.help);
            // The meaning is translated before it is put into the pattern, so the catalogs hold
            // the two texts apart and a changed default needs no new translation.
            if (!setting.fallback.empty()) meaning = tr("{} (default \"{}\")", {meaning, setting.fallback});
            rows.push_back({setting.key, std::string(setting.key), std::move(meaning)});
        }
    }
    return rows;
}

constexpr std::string_view kKeyColumn = "                      ";  // the meanings start here

const char* const kEnvironment = N_(
    "Environment:\n"
    "  QUILLO_DEFAULTS=FILE     the settings file (else $XDG_CONFIG_HOME/quillo/defaults.json)\n"
    "  XDG_CONFIG_HOME=DIR      the folder holding quillo/defaults.json (default ~/.config)\n"
    "  XDG_STATE_HOME=DIR       the folder holding quillo/greetings.json, whether each greeting is done\n"
    "                           with for today (default ~/.local/state)\n"
    "  QUILLO_TODAY=YYYY-MM-DD  the day the greetings take as today (default: the local date)");

const char* const kGlobalOptions = N_(
    "The global options (--set, --defaults, --lang, --plugins, --no-greetings: see 'quillo --help')\n"
    "may also follow the command name.");

const char* const kGreetings = N_(
    "Greetings: on the user's birthday (the setting birthday) the second lyrics document a run\n"
    "shows gains a few greeting lines, on the eve of the Chinese New Year and on 1 January the\n"
    "third; the setting greetings false turns them off, --no-greetings for one run.");

// "  KEY   meaning", the meaning's later lines under its first (and all of it under a long key).
std::string settingLine(const SettingRow& setting) {
    std::string line = "  " + setting.shown;
    // A key that exactly fills the column counts as long too, since its meaning would otherwise
    // follow without a space.
    if (line.size() < kKeyColumn.size()) {
        line.append(kKeyColumn.size() - line.size(), ' ');
    } else {
        line.append("\n").append(kKeyColumn);
    }
    for (const char c : setting.meaning) {
        line += c;
        // The break inside the meaning is followed by the column's indent; the row's own line end
        // is added once, on return.
        if (c == '\n') line += kKeyColumn;
    }
    return line + "\n";
}

std::string settingLines(const std::vector<platform::Setting>& settings) {
    const auto listed = [&](const SettingRow& row) {
        return std::any_of(settings.begin(), settings.end(), [&](const auto& setting) { return setting.key == row.key; });
    };
    std::string lines;
    // Walking the rows rather than the command's list gives every footer the order of the tables
    // and prints a setting named twice once.
    for (const SettingRow& row : settingRows()) {
        if (listed(row)) lines += settingLine(row);
    }
    return lines;
}

std::string exitCodeLines(const std::vector<HelpText::ExitCode>& exitCodes) {
    std::string lines = tr("Exit codes:") + "\n";
    for (const auto& [code, meaning] : exitCodes) {
        std::string line = "  " + std::string(code);
        // Meanings start after nine characters: "  0" gets six spaces and "  128+N" two, while a
        // longer code still gets one. A meaning with further lines must indent them by nine spaces
        // itself.
        line.append(line.size() < 9 ? 9 - line.size() : 1, ' ');
        lines += line + tr(meaning) + "\n";
    }
    return lines;
}

std::string plugInFolders() {
    std::string text = tr("Plug-ins: the NAME.plugin bundles of --plugins DIR, else of the first of these folders that\n"
                          "exists:") + "\n";
    // Asks the loader for its own list, so the help names the folders it gives, in its order.
    for (const auto& directory : PlugInLoader::searchDirectories(std::nullopt)) text += "  " + directory.string() + "\n";
    return text;
}

std::string programFooterText() {
    std::string text = tr("Each command's --help (or 'quillo help COMMAND') tells more. The global options may stand\n"
                          "before or after the command name.") +
                       "\n\n" + tr(kGreetings) + "\n\n" + plugInFolders() + "\n" +
                       exitCodeLines({{"0", N_("the command did its work")},
                                      {"1", N_("it could not (see the command's --help)")},
                                      {"2", N_("a usage error, or a file that cannot be read or written")}}) +
                       "\n" + tr(kEnvironment) + "\n\n" +
                       tr("Settings (in the settings file, or --defaults FILE; --set KEY=VALUE for one run):") + "\n";
    for (const SettingRow& row : settingRows()) text += settingLine(row);
    // There is always a line end to remove: each row ends in one, and so does the heading if there
    // are no rows.
    text.pop_back();  // the help ends the footer's last line itself
    return text;
}

}  // namespace

HelpText::Footer HelpText::commandFooter(std::string_view about, std::initializer_list<ExitCode> exitCodes,
                                         std::initializer_list<platform::Setting> settings) {
    // The lists are copied into the closure because an initializer_list's array is gone once the
    // call that made it ends. An ExitCode still only views its texts, so these must live as long
    // as the footer, as string literals do.
    return [about = std::string(about), exitCodes = std::vector(exitCodes), settings = std::vector(settings)] {
        std::string text = tr(about);
        text += "\n\n" + exitCodeLines(exitCodes) + "\n";
        text += settings.empty() ? tr("Settings it reads: none.") + "\n\n"
                                 : tr("Settings it reads (see 'quillo --help'):") + "\n" + settingLines(settings) + "\n";
        return text + tr(kGlobalOptions) + "\n\n" + tr(kEnvironment);
    };
}

std::string HelpText::hint(std::string_view command) {
    // "lrc" gives 'quillo lrc --help', an empty name 'quillo --help' with a single space.
    return "Run 'quillo " + (command.empty() ? std::string() : std::string(command) + " ") +
           "--help' for more information.";
}

HelpText::Footer HelpText::programFooter() { return programFooterText; }

}  // namespace quillo::cli
