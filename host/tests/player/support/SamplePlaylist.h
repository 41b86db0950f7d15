#pragma once

#include "SampleAudio.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::player::testing {

// A playlist as a music folder gives it, each file lasting 30 s: "First Song" by Ann, an .ogg
// with an .lrc beside it whose line n says "one n"; "Second Song" by Bo, an .mp3 with its lyrics
// in its tags, line n saying "two n"; "Third Song" by Cy, a .flac without lyrics. Line n begins
// at n seconds.
struct SamplePlaylist {
    // Made in the folder of `audio`; none when ffmpeg failed.
    static std::optional<SamplePlaylist> make(SampleAudio& audio);
    std::vector<std::filesystem::path> files() const { return {ogg, mp3, flac}; }

    std::filesystem::path ogg, lrc, mp3, flac;
};

// LRC text of `lines` lines a second apart from 1 s, line n saying "WORD n".
std::string lrcEverySecond(const std::string& word, int lines = 29);

}  // namespace quillo::player::testing
