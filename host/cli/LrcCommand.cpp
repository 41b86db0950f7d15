#include "cli/LrcCommand.h"

#include "cli/Greetings.h"
#include "cli/TextFile.h"
#include "platform/clock/ClockFormatter.h"
#include "trv/TRVLyrics.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

namespace quillo::cli {
namespace {

// "[mm:ss.ff] text" per line of the active list, written in blocks.
void printLines(const TRVLyrics& lyrics) {
    constexpr size_t block = 1 << 16;
    const platform::ClockFormatter clock;
    std::string out;
    out.reserve(2 * block);
    lyrics.forEachTuple([&](const TRVLyricsTuple& tuple) {
        out.append("[").append(clock.format(tuple.time())).append("] ");
        tuple.appendLine(out);
        out += '\n';
        if (out.size() >= block) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    });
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

nlohmann::ordered_json documentJson(const TRVLyrics& lyrics, bool parsed) {
    return {
        {"parsed", parsed},
        {"state", lyrics.state()},
        {"stateKey", lyrics.describeState()},
        {"offset", lyrics.offset()},
        {"text", lyrics.absoluteString().value_or("")},
        {"lines", linesJson(lyrics.allTuples())},
        {"noSpaceLines", linesJson(lyrics.noSpaceTuples())},
    };
}

void printJson(const nlohmann::ordered_json& json) {
    std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::string finiteSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return "expected a number of seconds, got '" + text + "'";
    return {};
}

}  // namespace

CLI::App* LrcCommand::define(CLI::App& program) {
    CLI::App* command = program.add_subcommand("lrc", "Parse LRC lyrics files and print their timed lines");
    offsetOption_ = command->add_option("--offset", offset_, "Move every line by SECONDS instead of the file's offset tag")
                        ->type_name("SECONDS")
                        ->check(CLI::Validator(finiteSeconds, ""));
    command->add_flag("--json", json_, "Print the whole parsed document as one JSON object (an array of them for several files)");
    command->add_option("FILE", paths_, "The LRC files (UTF-8, UTF-16, GB18030, Big5 or Shift_JIS), each its own document")
        ->required();
    return command;
}

int LrcCommand::run() {
    auto files = readFiles();
    if (!files) return 2;
    Greetings::start();
    auto documents = nlohmann::ordered_json::array();
    bool allParsed = true;
    for (size_t index = 0; index < files->size(); ++index) {
        auto lyrics = TRVLyrics::lyrics();
        lyrics->setAbsoluteString(std::move((*files)[index].text));
        const bool parsed = parse(*lyrics);
        if (parsed) Greetings::bless(*lyrics);  // the documents shown, in the order given
        allParsed = allParsed && parsed;
        if (json_) {
            documents.push_back(documentJson(*lyrics, parsed));
        } else {
            printDocument(*lyrics, parsed, index);
        }
    }
    if (json_) printJson(documents.size() > 1 ? documents : documents.front());
    return allParsed ? 0 : 1;
}

std::optional<std::vector<TextFile>> LrcCommand::readFiles() const {
    std::vector<TextFile> files;
    for (const std::string& path : paths_) {
        std::string error;
        auto file = TextFile::read(path, error);
        if (!file) {
            std::cerr << "quillo lrc: " << error << '\n';
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    return files;
}

void LrcCommand::printDocument(const TRVLyrics& lyrics, bool parsed, size_t index) const {
    const bool several = paths_.size() > 1;
    if (!parsed) {
        std::cerr << (several ? paths_[index] + ": " : "") << lyrics.describeState() << '\n';
        return;
    }
    if (several) std::cout << (index > 0 ? "\n" : "") << "==> " << paths_[index] << " <==\n";
    printLines(lyrics);
}

bool LrcCommand::parse(TRVLyrics& lyrics) const {
    return offsetOption_->count() > 0 ? lyrics.parse(offset_) : lyrics.parse();
}

}  // namespace quillo::cli
