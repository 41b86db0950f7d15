/*
 * Loads the plug-in bundles and prints what each says about itself, as text or as JSON. Loading
 * gives one result that holds the loaded pairs of bundle and plug-in, the failures and an overall
 * error, and the rest of the run reads from it. The list goes to standard output and the failures
 * to standard error, so the list can be piped on its own.
 */
#include "cli/plugins/PluginsCommand.h"

#include "cli/CommandPlaces.h"
#include "cli/HelpText.h"
#include "cli/JsonOutput.h"
#include "platform/settings/PlatformSettings.h"
#include "plugins/loader/PlugInLoader.h"
#include "services/Translation.h"
#include "terminal/TerminalText.h"
#include "trv/TRVQuietOwner.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>

namespace quillo::cli {
namespace {

void printText(const PlugInLoading& loading) {
    // Puts a blank line between entries but none before the first or after the last.
    bool first = true;
    for (const auto& [bundle, plugIn] : loading.plugIns) {
        std::cout << (first ? "" : "\n") << TerminalText::shown(plugIn->identifier()) << " (version "
                  << TerminalText::shown(plugIn->version()) << ")\n"
                  << "  name:        " << TerminalText::shown(plugIn->name()) << "\n"
                  << "  description: " << TerminalText::shown(plugIn->description()) << "\n"
                  << "  bundle:      " << TerminalText::shown(bundle->bundlePath().string()) << "\n";
        first = false;
    }
}

void printJson(const PlugInLoading& loading) {
    // Made as an array from the start so that an empty list prints as [] and not as null.
    auto plugIns = nlohmann::ordered_json::array();
    for (const auto& [bundle, plugIn] : loading.plugIns) {
        plugIns.push_back({{"identifier", plugIn->identifier()},
                           {"name", plugIn->name()},
                           {"description", plugIn->description()},
                           {"version", plugIn->version()},
                           {"principalClass", bundle->principalClass()},
                           {"bundle", bundle->bundlePath().string()}});
    }
    auto failures = nlohmann::ordered_json::array();
    for (const auto& failure : loading.failures) {
        failures.push_back({{"bundle", failure.bundlePath.string()}, {"reason", failure.reason}});
    }
    const nlohmann::ordered_json document = {
        {"directory", loading.directory.string()}, {"plugins", plugIns}, {"failures", failures}};
    JsonOutput::print(document, std::cout);
}

}  // namespace

CLI::App* PluginsCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("plugins", CommandPlaces::summary("plugins"));
    command->footer(HelpText::commandFooter(
        "Prints each bundle's identifier, version, name, description and folder; the bundles that\n"
        "cannot be loaded are named on standard error, with the reason. E.g.\n"
        "  quillo --lang zh-Hans plugins",
        {{"0", N_("every bundle loaded")},
         {"1", N_("a bundle did not load, or there is no plug-in folder")},
         {"2", N_("a usage error")}},
        {platform::settings::languages}));
    // The parser keeps a reference to json_ and sets it while parsing, so this command object must
    // outlive the parse.
    command->add_flag("--json", json_, "Print the list as JSON");
    return command;
}

int PluginsCommand::run() {
    // Listing starts no lookup, so no result ever arrives.
    const auto loading = PlugInLoader::loadAll(PlugInLoader::searchDirectories(), std::make_shared<TRVQuietOwner>());
    // An overall error ends the run before any output, so with --json standard output stays empty
    // and a script has to check the exit code.
    if (!loading.error.empty()) {
        std::cerr << "quillo: " << loading.error << '\n';
        return 1;
    }
    if (json_) {
        printJson(loading);
    } else {
        printText(loading);
    }
    // Told in both modes, although the JSON document lists the failures too.
    for (const auto& failure : loading.failures) {
        std::cerr << "quillo: cannot load " << TerminalText::shown(failure.bundlePath.string()) << ": "
                  << TerminalText::shown(failure.reason) << '\n';
    }
    // One failure is enough for 1, even when other bundles were listed: with two loaded and one
    // failed, both are printed and the exit code is still 1.
    return loading.failures.empty() ? 0 : 1;
}

}  // namespace quillo::cli
