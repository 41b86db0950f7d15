// The installed tree is a desktop application's: its launcher entry and AppStream metadata pass
// the desktop's own checkers and are found through XDG_DATA_DIRS, and its manual page reads
// without a warning and tells every command and setting.
#include "InstalledTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The launcher entry, the metadata and the icons are looked up under names built from this id, so
// the installed file names have to change together with it.
const std::string id = QUILLO_APPLICATION_ID;

TEST(DesktopEntry, TheCheckersPassTheInstalledFiles) {
    const InstalledTree tree;
    ASSERT_FALSE(tree.prefix().empty());
    const fs::path share = tree.prefix() / "share";
    // Each check is a command without its file, which the loop appends as the last argument.
    const struct {
        std::vector<std::string> check;
        fs::path file;
    } checks[] = {
        {{"desktop-file-validate"}, share / "applications" / (id + ".desktop")},
        {{"appstreamcli", "validate", "--no-net", "--pedantic"}, share / "metainfo" / (id + ".metainfo.xml")},
    };
    for (const auto& c : checks) {
        std::vector<std::string> command = c.check;
        command.push_back(c.file.string());
        const ToolRun run = runTool(command);
        EXPECT_EQ(run.exitCode, 0) << c.file << "\n" << run.output;
        // desktop-file-validate can print warnings and hints and still exit with 0, so its output
        // must be empty as well. appstreamcli also prints on success, so there only the exit code
        // counts.
        if (c.check[0] == "desktop-file-validate") {
            EXPECT_EQ(run.output, "") << c.file;
        }
    }
}

// A launcher lists what GIO finds by the id in the data folders, as GNOME's and KDE's do
// (Debian's python3, which python3-gi serves).
TEST(DesktopEntry, ALauncherFindsItThroughXdgDataDirs) {
    const InstalledTree tree;
    ASSERT_FALSE(tree.prefix().empty());
    // An entry that GIO does not find raises an error in Python, so the script then ends with a
    // code other than 0. Scaling to 64 by 64 keeps the proportions of a picture, so "64 64" also
    // shows that both icons are square.
    const std::string script =
        "import gi\n"
        "gi.require_version('Gio', '2.0')\n"
        "from gi.repository import Gio\n"
        "app = Gio.DesktopAppInfo.new('" + id + ".desktop')\n"
        "print(app.get_filename())\n"
        "print(app.get_commandline(), app.get_icon().to_string(), app.get_categories())\n"
        "print(app.list_actions(), app.get_action_name('compact'))\n"
        "gi.require_version('GdkPixbuf', '2.0')\n"
        "from gi.repository import GdkPixbuf\n"
        "for name in ['scalable/apps/" + id + ".svg', 'symbolic/apps/" + id + "-symbolic.svg']:\n"
        "    icon = GdkPixbuf.Pixbuf.new_from_file_at_size('" + (tree.prefix() / "share/icons/hicolor/").string() +
        "' + name, 64, 64)\n"
        "    print(icon.get_width(), icon.get_height())\n";
    // GIO lists an entry only when its program is on PATH.
    const ToolRun found = runTool({"/usr/bin/python3", "-c", script},
                                  {"XDG_DATA_DIRS=" + (tree.prefix() / "share").string() + ":/usr/share",
                                   "XDG_DATA_HOME=" + (tree.prefix() / "home").string(),
                                   "PATH=" + (tree.prefix() / "bin").string() + ":" + std::getenv("PATH")});
    ASSERT_EQ(found.exitCode, 0) << found.output;
    // The whole output is compared, and runTool() joins standard error to it, so a warning from
    // Python or GIO fails the test too. The file name in the first line shows that the entry came
    // from this tree and not from /usr/share.
    EXPECT_EQ(found.output, (tree.prefix() / "share/applications" / (id + ".desktop")).string() + "\n" +
                                "quillo window " + id + " AudioVideo;Audio;Player;\n" +
                                "['compact'] Compact Lyrics Strip\n64 64\n64 64\n");
}

TEST(DesktopEntry, TheManualPageReadsWithoutWarningsAndTellsEveryCommandAndSetting) {
    const InstalledTree tree;
    ASSERT_FALSE(tree.prefix().empty());
    // The fixed width and locale keep line breaks and characters the same on each machine, as the
    // checks below match the formatted text. With -l man reads this file and does not search for
    // an installed page.
    const ToolRun page = runTool({"man", "--warnings", "-l", (tree.prefix() / "share/man/man1/quillo.1").string()},
                                 {"MANWIDTH=100", "LC_ALL=C.UTF-8"});
    ASSERT_EQ(page.exitCode, 0) << page.output;
    // The formatter's warnings reach the output through runTool(). The page's own text therefore
    // may not contain the word "warning" either.
    EXPECT_THAT(page.output, testing::Not(HasSubstr("warning"))) << page.output;
    // The newlines on both sides make the match a whole line at the left margin, so the same word
    // within a paragraph does not count.
    for (const char* heading : {"NAME", "SYNOPSIS", "OPTIONS", "SETTINGS", "ENVIRONMENT", "FILES", "EXIT STATUS"}) {
        EXPECT_THAT(page.output, HasSubstr("\n" + std::string(heading) + "\n")) << heading;
    }
    for (const char* command : {"lrc", "plugins", "find", "follow", "charts", "url", "demo", "window"}) {
        std::string heading = "\nQUILLO " + std::string(command) + "\n";
        // The command "lrc" is looked for as the line "QUILLO LRC". The cast to unsigned char is
        // needed because toupper() is undefined for negative values other than EOF.
        for (char& c : heading) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_THAT(page.output, HasSubstr(heading)) << command;
        EXPECT_THAT(page.output, HasSubstr("quillo " + std::string(command) + " [OPTIONS]")) << command;
    }
    // A key must start a line at an indent of exactly seven spaces, where the page sets its
    // entries, so a mention inside running text does not count. What follows the key on the line
    // is left open.
    for (const char* key : {"AppleLanguages", "lyricsFont", "lyricsIdeoFont", "lyricsSources", "birthday",
                            "senseBirthdayBlessed", "MercuryURLBase", "MercuryVendorNames", "VistaWebBase",
                            "VistaImageBase"}) {
        EXPECT_THAT(page.output, HasSubstr("\n       " + std::string(key))) << key;
    }
}

// Software centres show the README's own screenshots: each picture the metadata names is one of
// the repository's docs/ that the README shows.
TEST(DesktopEntry, TheMetadataShowsTheReadmesScreenshots) {
    const InstalledTree tree;
    ASSERT_FALSE(tree.prefix().empty());
    // A file that cannot be opened reads as an empty text; for the metadata the count at the end
    // then fails.
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string metadata = read(tree.prefix() / "share/metainfo" / (id + ".metainfo.xml"));
    // The test needs QUILLO_SOURCE_DIR in its environment, naming the root of the repository.
    const fs::path source = std::getenv("QUILLO_SOURCE_DIR");
    const std::string readme = read(source / "README.md");
    // Captures the path from docs/ on, so an address ending in "/main/docs/a.png" gives
    // "docs/a.png". Excluding "<" keeps a match within one image element.
    const std::regex image("<image>[^<]*/main/(docs/[^<]+\\.png)</image>");
    int shown = 0;
    // The iterator points into the metadata string and the regex, so both must be named objects
    // that outlive the loop.
    for (auto found = std::sregex_iterator(metadata.begin(), metadata.end(), image); found != std::sregex_iterator();
         ++found, ++shown) {
        const std::string picture = (*found)[1];
        EXPECT_TRUE(fs::is_regular_file(source / picture)) << picture;
        // The parentheses are those of a Markdown link, so the README must show the picture and
        // not merely mention its path.
        EXPECT_THAT(readme, HasSubstr("(" + picture + ")")) << picture;
    }
    // If the pattern matched nothing, the loop would check nothing and pass; the count rules that
    // out.
    EXPECT_GE(shown, 2);
}

}  // namespace
