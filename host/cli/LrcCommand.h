#pragma once

#include "cli/Command.h"
#include "lyrics/TextFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TRVLyrics;

namespace CLI {
class Option;
}

namespace quillo::cli {

// `quillo lrc [--offset SECONDS] [--no-spaces] [--duration SECONDS] [--json] [--rectify]
// [--play [--from SECONDS]] FILE...`: parses each LRC file (- for standard input) into a lyrics document of its own and
// prints its active lines (under a "==> FILE <==" heading when there are several), or the whole
// document with its layout queries as JSON (an array of them, in order, for several files); any
// greeting lines due are shown with them. --rectify writes the offset back into each FILE;
// --play shows the one FILE in the terminal as it is sung. Exit 0 when every parse succeeded,
// 1 when a text was refused (the state's key on standard error), 2 when a FILE is unreadable
// (then nothing is shown) or cannot be rewritten, or --play has no terminal; 128 + the signal
// when the view was stopped by one.
class LrcCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // Whether every FILE can be read (else says why): each is read and let go, so that nothing
    // is shown when one cannot be, and no more than one is ever held (but standard input, which
    // can be read only once, and a lone FILE, which need not be read twice: they are kept for
    // their turn).
    bool allReadable();
    // The FILE at the index, or none (with the reason on standard error) when it cannot be read.
    std::optional<TextFile> readFile(size_t index) const;
    // The FILE at the index for its turn: as allReadable kept it, else read again.
    std::optional<TextFile> takeFile(size_t index);
    // Parses with --offset when given, else with the text's own offset tag.
    bool parse(TRVLyrics& lyrics) const;
    // Parses the FILE at the index into the document, rewrites it (--rectify) and sets it up for
    // the queries; raises the exit code to 1 for a refused text, to 2 for a failed rewrite.
    bool load(TRVLyrics& lyrics, TextFile& file, size_t index, int& exitCode) const;
    // --check: what the parse of each FILE loses, read one at a time; the exit code.
    int checkFiles();
    // Writes the document's offset into its text and into the FILE at the path; false, with the
    // reason on standard error and the file as it was, when the file cannot be replaced.
    bool rectify(TRVLyrics& lyrics, TextFile& file, const std::string& path) const;
    // Whether --play can run: one FILE and a terminal on standard output (else says why).
    bool canPlay() const;
    // The active lines of the FILE at the index (under its heading when there are several), or
    // the state's key on standard error when its text was refused.
    void printDocument(const TRVLyrics& lyrics, bool parsed, size_t index) const;
    // The FILE at the index as messages name it ("standard input" for -).
    std::string shownName(size_t index) const;

    std::vector<std::string> paths_;
    std::optional<TextFile> kept_;  // read by allReadable, taken at its turn
    size_t keptIndex_ = 0;
    double offset_ = 0.0;
    CLI::Option* offsetOption_ = nullptr;
    bool noSpaces_ = false;
    double duration_ = 0.0;
    CLI::Option* durationOption_ = nullptr;
    bool json_ = false;
    bool check_ = false;
    bool rectify_ = false;
    bool play_ = false;
    double from_ = 0.0;
};

}  // namespace quillo::cli
