/*
 * Fills a sample folder with three tagged songs, one for each way lyrics can be found: beside the
 * file, inside it, or not at all.
 */
#include "SamplePlaylist.h"

#include <cstdio>
#include <fstream>

namespace quillo::player::testing {

std::optional<SamplePlaylist> SamplePlaylist::make(SampleAudio& audio) {
    const auto ogg = audio.make("one.ogg", {"First Song", "Ann", ""}, 30);
    const auto mp3 = audio.make("two.mp3", {"Second Song", "Bo", ""}, 30, lrcEverySecond("two"));
    const auto flac = audio.make("three.flac", {"Third Song", "Cy", ""}, 30);
    if (!ogg || !mp3 || !flac) return std::nullopt;
    const auto lrc = audio.folder() / "one.lrc";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the playlist is returned.
    std::ofstream(lrc) << lrcEverySecond("one");
    return SamplePlaylist{*ogg, lrc, *mp3, *flac};
}

std::string lrcEverySecond(const std::string& word, int lines) {
    std::string text = "[ti:" + word + "]\n";
    char stamp[32];
    for (int n = 1; n <= lines; ++n) {
        std::snprintf(stamp, sizeof stamp, "[%02d:%02d.00]", n / 60, n % 60);
        text += stamp + word + " " + std::to_string(n) + "\n";
    }
    return text;
}

}  // namespace quillo::player::testing
