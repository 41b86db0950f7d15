#include "cli/LrcCommand.h"

#include "cli/TextFile.h"
#include "platform/clock/ClockFormatter.h"
#include "trv/TRVLyrics.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace quillo::cli {
namespace {

// "[mm:ss.ff] text" per line, written in one go.
void printLines(const TRVLyricsTupleList& tuples) {
    const platform::ClockFormatter clock;
    std::string out;
    for (const auto& tuple : tuples) {
        out.append("[").append(clock.format(tuple->time())).append("] ").append(tuple->line()).append("\n");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

nlohmann::ordered_json linesJson(const TRVLyricsTupleList& tuples) {
    const platform::ClockFormatter clock;
    auto lines = nlohmann::ordered_json::array();
    for (const auto& tuple : tuples) {
        const platform::ClockPoint time = tuple->time();
        lines.push_back({{"time", time.seconds()}, {"clock", clock.format(time)}, {"text", tuple->line()}});
    }
    return lines;
}

void printJson(const TRVLyrics& lyrics, bool parsed) {
    const nlohmann::ordered_json document = {
        {"parsed", parsed},
        {"state", lyrics.state()},
        {"stateKey", lyrics.describeState()},
        {"offset", lyrics.offset()},
        {"text", lyrics.absoluteString().value_or("")},
        {"lines", linesJson(lyrics.allTuples())},
        {"noSpaceLines", linesJson(lyrics.noSpaceTuples())},
    };
    std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::string finiteSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return "expected a number of seconds, got '" + text + "'";
    return {};
}

}  // namespace

CLI::App* LrcCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("lrc", "Parse an LRC lyrics file and print its timed lines");
    offsetOption_ = command->add_option("--offset", offset_, "Move every line by SECONDS instead of the file's offset tag")
                        ->type_name("SECONDS")
                        ->check(CLI::Validator(finiteSeconds, ""));
    command->add_flag("--json", json_, "Print the whole parsed document as one JSON object");
    command->add_option("FILE", path_, "The LRC file (UTF-8, UTF-16, GB18030, Big5 or Shift_JIS)")->required();
    return command;
}

int LrcCommand::run() {
    std::string error;
    auto file = TextFile::read(path_, error);
    if (!file) {
        std::cerr << "quillo lrc: " << error << '\n';
        return 2;
    }
    auto lyrics = TRVLyrics::lyrics();
    lyrics->setAbsoluteString(std::move(file->text));
    const bool parsed = offsetOption_->count() > 0 ? lyrics->parse(offset_) : lyrics->parse();
    if (json_) {
        printJson(*lyrics, parsed);
    } else if (parsed) {
        printLines(lyrics->tuples());
    }
    if (!parsed) std::cerr << lyrics->describeState() << '\n';
    return parsed ? 0 : 1;
}

}  // namespace quillo::cli
