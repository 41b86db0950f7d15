#pragma once

#include "cli/Command.h"
#include "cli/follow/LinePrinter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace platform {
class RunLoop;
}

namespace quillo::follow {
class TrackFollower;
}

namespace quillo::cli {

// `quillo follow [--player NAME] [--no-find] [--source LIST] [--line [--json[=SHAPE]|--format F]]`: follows the
// MPRIS player that plays (or the one named) and shows the lyrics of its track in time, in the
// terminal's lyrics view, or (--line) as one row per change for status bars. Keys of
// the view: + and - move the offset by 0.1 s, s saves it, n and p step through the lyrics
// site's candidates, q quits. Exit 0 after q, 1 without a
// session bus or when it goes away, 2 on a usage error or without a terminal for the view,
// 128 + the signal that stopped the view.
class FollowCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // --line and its shapes.
    void defineLineOptions(CLI::App& command);
    std::optional<std::vector<std::string>> sourceNames() const;
    // Where the lyrics site's progress lines go: each run sets it for its own way of showing.
    using Progress = std::function<void(const std::string& line)>;

    int runLines(follow::TrackFollower& follower, platform::RunLoop& loop, Progress& progress) const;
    // The printer of --line's rows in the shape the options ask for.
    LinePrinter linePrinter() const;
    int runView(follow::TrackFollower& follower, platform::RunLoop& loop, Progress& progress) const;

    std::string player_;
    std::string sources_;
    bool noFind_ = false;
    bool line_ = false;
    CLI::Option* json_ = nullptr;
    std::string jsonShape_;  // with --json: "", "line" or "waybar"
    CLI::Option* format_ = nullptr;
    std::string formatPattern_;
};

}  // namespace quillo::cli
