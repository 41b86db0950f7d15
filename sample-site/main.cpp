// quillo-sample-site: serves the offline sample of the lyrics site, the chart site and its image
// host on 127.0.0.1 until interrupted.

#include "sample-site/SampleSite.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

namespace {

// Blocked before the server threads start, so only sigwait below sees them.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Call this after start has succeeded, since the bases and the port line carry the bound port. The
// closing std::endl flushes, so a script reading the output through a pipe sees the addresses
// before main blocks in sigwait.
void printBases(const sample_site::SampleSite& site) {
    std::cout << "Lyrics site: " << site.lyricsBase() << "\n"
              << "Chart site:  " << site.chartBase() << "\n"
              << "Image host:  " << site.imageBase() << "\n"
              << "LRCLIB API:  " << site.lrclibBase() << "\n\n"
              << "Point quillo at it with\n"
              << "  quillo --set MercuryURLBase=" << site.lyricsBase() << " --set VistaWebBase=" << site.chartBase()
              << " --set VistaImageBase=" << site.imageBase()
              << " --set LrclibURLBase=" << site.lrclibBase() << " ...\n\n"
              << "Serving on 127.0.0.1:" << site.port() << "; press Ctrl-C to stop." << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Serves an offline sample of the lyrics site, the chart site and its image host, and a "
                 "stand-in for the LRCLIB lyrics database's API, on 127.0.0.1, one port for all four, pages in GB18030.",
                 "quillo-sample-site");
    uint16_t port = 0;
    app.set_version_flag("--version", "quillo-sample-site " QUILLO_VERSION);
    // The range check refuses numbers that a uint16_t cannot hold, so 70000 ends as a usage error.
    app.add_option("--port", port, "Port to listen on (default: any free port)")->check(CLI::Range(0, 65535));
    app.footer("Exit codes:\n"
               "  0  stopped by Ctrl-C or SIGTERM\n"
               "  1  the port could not be listened on\n"
               "  2  a usage error");
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "quillo-sample-site: " + std::string(error.what()) +
               "\nRun 'quillo-sample-site --help' for more information.\n";
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version as parse errors too. exit prints the matching text
        // and gives 0 for those two; its various nonzero codes are folded into the 2 that the
        // footer promises.
        return app.exit(error) == 0 ? 0 : 2;
    }

    const sigset_t signals = stopSignals();
    // New threads inherit this mask, so it must be set before start. Otherwise a signal could end
    // the process by its default action, skipping stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sample_site::SampleSite site;
    if (!site.start(port)) {
        std::cerr << "quillo-sample-site: cannot listen on 127.0.0.1:" << port << " (is the port in use?)\n";
        return 1;
    }
    printBases(site);
    int received = 0;
    // A signal that arrived since the mask was set is still pending and makes this return at once.
    sigwait(&signals, &received);
    std::cout << "Stopping." << std::endl;
    site.stop();
    return 0;
}
