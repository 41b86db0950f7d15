#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sample_site {

// One downloadable LRC text of the lyrics site, as a result row shows it.
struct LyricsVersion {
    std::string id;
    std::string title;
    std::string artist;
    std::string album;
    std::string uploader;
    std::string downloads;
    std::string lrcFile;  // below data/lrc/
};

enum class PhotoFormat { Png, Jpeg };

struct Artist {
    std::string id;
    std::string name;
    std::vector<PhotoFormat> photos;  // one photo link per entry, in page order
    bool withoutImage = false;        // the photo link holds a text instead of an image
    bool withoutPage = false;         // the artist page answers 404
};

struct ChartSong {
    std::string id;
    std::string title;
    std::string artistId;
    std::string album;
    bool withoutDownUrl = false;  // the song page names no download page
    bool withoutSongUrl = false;  // the download page names no playable address
    bool fileDownUrl = false;     // the song page names a local file as download page
};

struct ChartArea {
    int number = 0;
    std::string name;
    std::vector<std::string> newSongs;  // song ids, in list order
    std::vector<std::string> hotSongs;
    std::vector<std::string> daySongs;
};

// The sample songs of both sites, read once from the embedded data/catalogue.json.
class Catalogue {
public:
    static const Catalogue& shared();

    const std::vector<LyricsVersion>& lyrics() const { return lyrics_; }
    const std::vector<Artist>& artists() const { return artists_; }
    const LyricsVersion* lyricsVersion(std::string_view id) const;
    const Artist* artist(std::string_view id) const;
    const ChartSong* song(std::string_view id) const;
    const ChartArea* area(int number) const;
    // The chart songs of the artist, in catalogue order.
    std::vector<const ChartSong*> songsOf(std::string_view artistId) const;

private:
    Catalogue();
    std::vector<LyricsVersion> lyrics_;
    std::vector<Artist> artists_;
    std::vector<ChartSong> songs_;
    std::map<int, ChartArea> areas_;
};

}  // namespace sample_site
