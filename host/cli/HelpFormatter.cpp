/*
 * Translates CLI11's help as it is laid out. The overrides take the base class's text or an
 * option's own fields and pass the English through tr, while use() marks that English with N_ for
 * the catalogs. The default headings CLI11 writes itself are replaced in its finished output.
 */
#include "cli/HelpFormatter.h"

#include "services/Translation.h"

#include <sstream>
#include <string_view>

namespace quillo::cli {
namespace {

// The text with the first `source` in it (when it has one) in the user's language.
std::string translatedOnce(std::string text, std::string_view source) {
    const size_t at = text.find(source);
    // Replaces only the first match, the heading, so the same word further on stays; text without
    // it, such as an empty command list, returns unchanged.
    if (at != std::string::npos) text.replace(at, source.size(), tr(source));
    return text;
}

}  // namespace

void HelpFormatter::use(CLI::App& program) {
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->label("Positionals", N_("Positionals"));
    // CLI11 commands inherit the formatter, help flag and option defaults when they are created,
    // so use() must run before any command is added.
    program.formatter(formatter);
    program.set_help_flag("-h,--help", N_("Print this help message and exit"));
    program.set_version_flag("--version", "quillo " QUILLO_VERSION, N_("Display program version information and exit"));
    program.option_defaults()->group(N_("Options"));
}

std::string HelpFormatter::make_group(std::string group, bool isPositional,
                                      std::vector<const CLI::Option*> options) const {
    return Formatter::make_group(tr(group), isPositional, std::move(options));
}

std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
    return translatedOnce(Formatter::make_subcommands(app, mode), N_("Subcommands"));
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    std::stringstream out;
    // The column width is the base class's, which keeps the summaries aligned.
    CLI::detail::format_help(out, command->get_display_name(true), tr(command->get_description()), column_width_);
    return out.str();
}

// HelpText's footers end their last line through CLI11 already.
std::string HelpFormatter::make_footer(const CLI::App* app) const { return app->get_footer(); }

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = app->get_description();
    return description.empty() ? std::string() : tr(description) + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    return translatedOnce(Formatter::make_usage(app, std::move(name)), N_("Usage:"));
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const { return tr(option->get_description()); }

}  // namespace quillo::cli
