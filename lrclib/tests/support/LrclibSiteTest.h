#pragma once

#include "LFLrclibController.h"
#include "RecordingOwner.h"
#include "SharedSiteTest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A track as a player describes it.
struct LrclibTrack {
    LrclibTrack(std::string title, std::string artist, std::optional<std::string> album = std::nullopt,
                double duration = 0)
        : title(std::move(title)), artist(std::move(artist)), album(std::move(album)), duration(duration) {}
    std::string title, artist;
    std::optional<std::string> album;
    double duration = 0;  // seconds; 0: unknown
};

// Lookups against the database's stand-in in the sample site, with LrclibURLBase pointing at it
// during each test (in memory only).
class LrclibSiteTest : public SharedSiteTest {
protected:
    void SetUp() override;

    // "http://lrclib.localhost:PORT".
    static std::string base();

    // Looks the track up with a new controller of these limits and waits for its one answer.
    const RecordingOwner::Answer& lookUp(const LrclibTrack& track, LrclibLimits limits = LrclibLimits());

    // The requests the stand-in received since the test began, each without the "/api/" before it.
    static std::vector<std::string> requests();

    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<LFLrclibController> controller;
};
