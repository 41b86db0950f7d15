#pragma once

#include "cli/Command.h"
#include "cli/window/WindowCommand.h"

#include <initializer_list>

namespace sample_site {
class SampleSite;
}

namespace quillo {
class RecommenderLookup;
}

namespace quillo::cli {

// `quillo demo`: starts the sample site in this process on a free loopback port, points the
// settings at it for this run only, and runs each plug-in's road against it with readable
// output. Exit 0 when every road ran to its end, 1 otherwise. With --window, the desktop window
// instead, on the sample site's lyrics and charts.
class DemoCommand : public Command {
public:
    CLI::App* define(CLI::App& program) override;
    int run() override;

private:
    // Points the site settings at the sample site, for this run only.
    static void useSite(const sample_site::SampleSite& site);
    // --window: the window on the sample site's lyrics of one song and its charts.
    int runWindow() const;
    // Mercury: a song that is found, one with only a similar song, one that is absent.
    static bool lyricsRoad();
    // LRCLIB's lookups of the database's stand-in: synced, plain, instrumental and absent.
    static bool lrclibRoad();
    // A song a finder is asked for in the demo, and what the sample site makes of it.
    struct DemoSong {
        const char* title;
        const char* artist;
        const char* what;
    };
    // Each song looked up through the finder bundle of the lyrics source and printed as `quillo
    // find` prints it.
    static bool finderRoad(const char* source, const char* bundle, std::initializer_list<DemoSong> songs);
    // Vista: the four region charts, then every chart song's artist photo, saved into a new
    // folder that the demo names.
    static bool chartRoad(RecommenderLookup& lookup);
    // Vista: the playable address of a chart song, of one whose page names no download page, and
    // of one whose download page is a local file (refused).
    static bool urlRoad(RecommenderLookup& lookup, const sample_site::SampleSite& site);

    bool window_ = false;
    WindowCommand::Choices windowChoices_;
};

}  // namespace quillo::cli
