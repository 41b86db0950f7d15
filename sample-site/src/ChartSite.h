#pragma once

#include "ArtistPhotos.h"
#include "Catalogue.h"
#include "ChartPage.h"
#include "Reply.h"

#include <string_view>

namespace sample_site {

class SiteBases;

// The chart site and its image host: region charts, song pages (var down_url = "..."),
// download pages (var ask_music_song_url="..."), artist pages with photo links
// <a href="IMAGEBASE/photo/STEM.html"><img src="IMAGEBASE/photos/FILE">, and the photos.
class ChartSite {
public:
    ChartSite(const Catalogue& catalogue, size_t benchSongs);

    Reply areaPage(int area, ChartFault fault) const;
    Reply songPage(std::string_view id, const SiteBases& bases) const;
    Reply downloadPage(std::string_view id, const SiteBases& bases) const;
    Reply artistPage(std::string_view id, const SiteBases& bases) const;
    Reply photoPage(std::string_view stem, const SiteBases& bases) const;
    Reply photo(std::string_view fileName) const;

private:
    std::string photoLinks(const Artist& artist, const SiteBases& bases) const;

    const Catalogue& catalogue_;
    ChartPage chartPage_;
    ArtistPhotos photos_;
};

}  // namespace sample_site
