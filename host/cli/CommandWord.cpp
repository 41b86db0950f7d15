/*
 * Scans the raw arguments for the command word and answers questions about it. The constructor
 * records the word and its index, using the options already defined on the program to skip their
 * values, so those must be added first. The other methods read that result and leave the stored
 * arguments unchanged.
 */
#include "cli/CommandWord.h"

#include "cli/HelpText.h"
#include "platform/text/NearestName.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace quillo::cli {
namespace {

// Whether the option (e.g. "--set", without "=VALUE") takes the next argument as its value.
bool takesValue(const CLI::App& program, const std::string& argument) {
    // An argument with "=" carries its value itself, so it cannot claim the next one.
    if (argument.rfind("--", 0) != 0 || argument.find('=') != std::string::npos) return false;
    const CLI::Option* option = program.get_option_no_throw(argument);
    return option != nullptr && option->get_items_expected_min() > 0;
}

std::vector<std::string_view> commandNames(const CLI::App& program) {
    std::vector<std::string_view> names;
    // Given an empty filter, get_subcommands lists the defined commands; without an argument it
    // would list the parsed ones.
    for (const CLI::App* command : program.get_subcommands({})) names.push_back(command->get_name());
    names.push_back("help");
    return names;
}

}  // namespace

CommandWord::CommandWord(const CLI::App& program, const std::vector<std::string>& arguments) : arguments_(arguments) {
    for (size_t index = 0; index < arguments_.size(); ++index) {
        const std::string& argument = arguments_[index];
        // After "--" no word is looked for, even if more arguments follow.
        if (argument == "--") return;
        if (argument.empty() || argument.front() != '-') {
            word_ = argument;
            position_ = index;
            return;
        }
        // In "--set A=B lrc" this skips "A=B", so the word is "lrc" at index 2.
        if (takesValue(program, argument)) ++index;
    }
}

bool CommandWord::isCommand(const CLI::App& program) const {
    if (!word_) return false;
    for (const std::string_view name : commandNames(program)) {
        if (name == *word_) return true;
    }
    return false;
}

std::string CommandWord::unknownCommandMessage(const CLI::App& program) const {
    std::string message = "quillo: unknown command '" + word_.value_or("") + "'";
    const auto names = commandNames(program);
    if (const auto nearest = platform::nearestName(word_.value_or(""), names)) {
        message += "; did you mean '" + *nearest + "'?";
    }
    return message + "\nRun 'quillo --help' for the commands.\n";
}

std::vector<std::string> CommandWord::withHelpRewritten() const {
    // An absent word also differs from "help", so such a line is returned as it is.
    if (word_ != "help") return arguments_;
    std::vector<std::string> rewritten = arguments_;
    // "--lang en help lrc" becomes "--lang en lrc --help", and "help" alone becomes "--help".
    rewritten.erase(rewritten.begin() + static_cast<std::ptrdiff_t>(position_));
    rewritten.push_back("--help");
    return rewritten;
}

std::string CommandWord::helpHint(const CLI::App& program) const {
    // isCommand() accepts "help" too, but the hint for it is the program's general one.
    const bool named = isCommand(program) && word_ != "help";
    return HelpText::hint(named ? *word_ : std::string());
}

}  // namespace quillo::cli
