#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quillo::cli {

// The command a command line names, found before CLI11 parses it, so that a mistyped command and
// `quillo help COMMAND` get answers of their own and an error points to the right --help.
class CommandWord {
public:
    // Finds the first argument that is neither an option of the program nor an option's value.
    CommandWord(const CLI::App& program, const std::vector<std::string>& arguments);

    // The word, when there is one.
    const std::optional<std::string>& word() const { return word_; }

    // Whether the word is a command of the program.
    bool isCommand(const CLI::App& program) const;

    // "quillo: unknown command 'X'; did you mean 'Y'?" and where to look, for a word that is no
    // command.
    std::string unknownCommandMessage(const CLI::App& program) const;

    // `quillo help [COMMAND]` as the arguments of `quillo [COMMAND] --help`; other command lines
    // as they are.
    std::vector<std::string> withHelpRewritten() const;

    // "Run 'quillo --help'" or "Run 'quillo COMMAND --help'", after an error in the command line.
    std::string helpHint(const CLI::App& program) const;

private:
    std::vector<std::string> arguments_;
    std::optional<std::string> word_;
    size_t position_ = 0;
};

}  // namespace quillo::cli
