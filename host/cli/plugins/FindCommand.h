#pragma once

#include "cli/Command.h"
#include "plugins/FinderLookup.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace quillo::cli {

// `quillo find [--json] [--timeout SECONDS] [--album AL] [--duration S] [--source lrclib|mercury]
// [--save[=FILE] [--pick N]] TITLE [ARTIST]`: searches LRCLIB, then the lyrics site (Mercury),
// until one finds timed lyrics (plain ones are given when no later finder has timed ones), or the
// one --source names (without ARTIST only a finder that searches a title alone), and prints the lyrics found for the song (with any greeting
// lines due) and every candidate; progress goes to standard error. --save keeps the lyrics found
// (or candidate N) in FILE or the lyrics cache. Exit 0 when the plug-in answered (found or not)
// and what --save asked was saved, 1 when the search could not start, the plug-in could not be
// loaded, no answer came in time or nothing could be saved, 2 on a usage error.
class FindCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // One finder's search; false when it could not answer (the reason told on standard error).
    bool searched(const std::string& finder, const std::shared_ptr<TRVSong>& song, FinderLookup::Answer& result) const;
    void defineSongAndSave(CLI::App& command);
    bool takeSaveFile();
    std::optional<std::vector<std::string>> sourcesToAsk(int& exitCode) const;
    static bool endsTheSearch(const std::string& text);
    // Prints the answer and saves what --save asks; the exit code.
    int report(const FinderLookup::Answer& result, const std::string& answeredBy) const;

    std::string title_;
    std::string artist_;
    std::vector<std::string> words_;  // after TITLE: ARTIST, and a FILE for --save
    std::string album_;
    double duration_ = 0;
    std::string source_;  // "lrclib" or "mercury"; empty: both, in that order
    unsigned timeout_ = 60;
    bool json_ = false;
    CLI::App* command_ = nullptr;  // as defined, for the order its words came in
    CLI::Option* saveOption_ = nullptr;
    std::string saveFile_;
    CLI::Option* pickOption_ = nullptr;
    unsigned pick_ = 0;
};

}  // namespace quillo::cli
