// The installed completions are where each shell looks for them, and bash's and fish's complete
// commands, options and their values from the program's help; --player names the players on
// the session bus.
#include "InstalledTree.h"
#include "PrivateSessionBus.h"
#include "ScriptedPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quillo::player::testing::PrivateSessionBus;
using quillo::player::testing::ScriptedPlayer;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Splits at newlines and drops them; a final newline adds no empty entry, so "a\nb\n" gives two
// lines and an empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

class Completion : public testing::Test {
protected:
    // What bash completes for the words, the last one being completed, run from `folder`: the
    // function loaded the way bash-completion finds it through XDG_DATA_DIRS.
    std::vector<std::string> bash(const std::vector<std::string>& words, const fs::path& folder = ".") const {
        // Each word goes in single quotes, so bash takes it literally and an empty last word still
        // counts as an element of COMP_WORDS. The words and the folder must hold no single quote
        // themselves.
        std::string array;
        for (const auto& word : words) array += " '" + word + "'";
        // Sets the COMP_ variables as a Tab press would, reads the function's name out of
        // "complete -p" and calls it with the command, the current word and the one before. For
        // {quillo, follow, --so} COMP_CWORD is 2 and the function gets quillo, --so and follow.
        const std::string script =
            "source /usr/share/bash-completion/bash_completion\n"
            "__load_completion quillo || exit 3\n"
            "compopt() { :; }\n"  // only a real Tab may set the completion's options
            "cd '" + folder.string() + "'\n"
            "COMP_WORDS=(" + array + ")\n"
            "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
            "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
            "COMP_POINT=${#COMP_LINE}\n"
            "$(complete -p quillo | sed 's/.*-F \\([^ ]*\\).*/\\1/') quillo \"${COMP_WORDS[COMP_CWORD]}\" "
            "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
        // A failed load ends the script with 3 and is reported here; past that point the exit code
        // is that of the closing printf.
        const ToolRun run = runTool({"bash", "--norc", "-c", script}, {"XDG_DATA_DIRS=" + share().string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // With an empty COMPREPLY printf still prints one newline, so no completion comes back as
        // one empty string and not as an empty vector.
        return lines(run.output);
    }

    // What fish completes for the line, finding its completions in the data folders (for a
    // program on PATH, as fish loads them) with a home of no configuration.
    std::vector<std::string> fish(const std::string& line) const {
        // The line is put in single quotes for fish, so it must hold none. The tree's bin goes
        // first on PATH, ahead of any quillo installed on the machine.
        const ToolRun run = runTool({"fish", "-c", "complete -C '" + line + "'"},
                                    {"XDG_DATA_DIRS=" + share().string(), "HOME=" + home().string(),
                                     "XDG_CONFIG_HOME=" + home().string(), "XDG_DATA_HOME=" + home().string(),
                                     "PATH=" + (tree_.prefix() / "bin").string() + ":" + std::getenv("PATH")});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<std::string> words;
        // fish prints a candidate, a tab and its description; only the candidate is kept. Without
        // a tab find() gives npos and substr() keeps the whole line.
        for (const auto& found : lines(run.output)) words.push_back(found.substr(0, found.find('\t')));
        return words;
    }

    fs::path share() const { return tree_.prefix() / "share"; }
    // Lies inside the prefix, so whatever fish writes there goes when the tree is removed.
    fs::path home() const { return tree_.prefix() / "home"; }

    // GoogleTest builds a new fixture for each test, so each has an install of its own. A failed
    // install leaves the prefix empty, which the tests assert against before they build paths from
    // it.
    InstalledTree tree_;
};

TEST_F(Completion, BashCompletesCommandsOptionsAndTheirValues) {
    ASSERT_FALSE(tree_.prefix().empty());
    const fs::path folder = tree_.prefix() / "songs";
    fs::create_directories(folder);
    std::ofstream(folder / "sunset.lrc") << "[00:01.00]one\n";
    // A value completed after a comma comes back with what stands before it, "player,fi" giving
    // "player,file", because the shell replaces the whole word. The "su" cases can match only the
    // file made above, since bash() changes to that folder.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> completed;
    } cases[] = {
        {{"quillo", "fo"},                                   {"follow"}},
        {{"quillo", "--lang", "en", "wi"},                   {"window"}},
        {{"quillo", "help", "ch"},                           {"charts"}},
        {{"quillo", "follow", "--so"},                       {"--source"}},
        {{"quillo", "follow", "--source", "player,fi"},      {"player,file"}},
        {{"quillo", "window", "--style", ""},                {"dark", "light"}},
        {{"quillo", "--set", "Vista"},                       {"VistaWebBase=", "VistaImageBase="}},
        {{"quillo", "lrc", "su"},                            {"sunset.lrc"}},
        {{"quillo", "window", "--file", "su"},               {"sunset.lrc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> completed = bash(c.words, folder);
        // Both sides are sorted because the order of the candidates is not under test; a missing,
        // extra or repeated one still fails.
        std::sort(completed.begin(), completed.end());
        std::vector<std::string> expected = c.completed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(completed, expected) << testing::PrintToString(c.words);
    }
    // Only a superset is asked for, so a further source does not break the test.
    EXPECT_THAT(bash({"quillo", "follow", "--source", ""}), IsSupersetOf({"player", "file", "tags", "cache", "lrclib", "mercury"}));
}

TEST_F(Completion, PlayerNamesComeFromTheSessionBus) {
    ASSERT_FALSE(tree_.prefix().empty());
    std::string error;
    // The bus must run before the players start, and being declared first it is destroyed after
    // them.
    const auto bus = PrivateSessionBus::start(error);
    ASSERT_TRUE(bus) << error;
    const auto first = ScriptedPlayer::start("vlc");
    const auto second = ScriptedPlayer::start("mpv.instance42");
    ASSERT_TRUE(first && second);
    std::vector<std::string> players = bash({"quillo", "follow", "--player", ""});
    std::sort(players.begin(), players.end());
    // The match is exact, which holds because no other player can be on this private bus. The name
    // keeps what follows its dot.
    EXPECT_THAT(players, ElementsAre("mpv.instance42", "vlc"));
    EXPECT_THAT(fish("quillo window --player v"), ElementsAre("vlc"));
}

TEST_F(Completion, FishFindsItsCompletionsAndZshReadsItsOwn) {
    ASSERT_FALSE(tree_.prefix().empty());
    EXPECT_THAT(fish("quillo fo"), ElementsAre("follow"));
    EXPECT_THAT(fish("quillo follow --so"), ElementsAre("--source"));
    // The space at the end makes fish complete a new, empty word, the value of --source, and not
    // the option itself.
    EXPECT_THAT(fish("quillo follow --source "), IsSupersetOf({"player", "file", "tags", "cache", "lrclib", "mercury"}));
    // With -n zsh parses the file without running it, so this covers its syntax and not what it
    // completes. A message fails the test even when the exit code is 0.
    const ToolRun zsh = runTool({"zsh", "--no-rcs", "-n", (share() / "zsh/site-functions/_quillo").string()});
    EXPECT_EQ(zsh.exitCode, 0) << zsh.output;
    EXPECT_EQ(zsh.output, "");
}

}  // namespace
