#pragma once

#include "platform/settings/Setting.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillo::cli {

// The parts of the help that the program and its commands share: exit codes, the settings with
// their defaults (from the setting tables), the environment and where the plug-ins are found.
// Footers are made when the help is shown, in the user's language then (English the source,
// each text marked for the catalogs: N_ for an exit code's meaning).
class HelpText {
public:
    struct ExitCode {
        std::string_view code;
        std::string_view meaning;
    };
    using Footer = std::function<std::string()>;

    // A command's footer: `about`, its exit codes, the settings it reads (from the setting
    // tables, told as in `quillo --help`), a word on the global options, and the environment.
    static Footer commandFooter(std::string_view about, std::initializer_list<ExitCode> exitCodes,
                                std::initializer_list<platform::Setting> settings);

    // The program's footer: greetings, plug-in folders, exit codes, the environment and every setting.
    static Footer programFooter();

    // "Run 'quillo COMMAND --help' for more information.", after a usage error in the command
    // (the program's own --help for an empty name).
    static std::string hint(std::string_view command);
};

}  // namespace quillo::cli
