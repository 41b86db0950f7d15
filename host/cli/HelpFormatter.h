#pragma once

#include <CLI/CLI.hpp>

namespace quillo::cli {

// CLI11's help in the user's language: the descriptions, the summaries of the commands and the
// headings translated (tr) when the help is shown; names, options, placeholders and what CLI11
// adds beside them (REQUIRED, Needs:), whose column it lines up by bytes, stay as typed.
// The footers are HelpText's, made then too.
class HelpFormatter : public CLI::Formatter {
public:
    // The program's help and version flags and its groups named as the catalogs know them, and
    // this formatter set: on the commands defined after it too.
    static void use(CLI::App& program);

    std::string make_group(std::string group, bool isPositional, std::vector<const CLI::Option*> options) const override;
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
    std::string make_subcommand(const CLI::App* command) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
};

}  // namespace quillo::cli
