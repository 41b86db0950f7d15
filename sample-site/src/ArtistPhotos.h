#pragma once

#include "Catalogue.h"

#include <map>
#include <string>
#include <string_view>

namespace sample_site {

struct Photo {
    std::string bytes;
    std::string contentType;
};

// The artist photos of the image host, drawn and encoded once when the site is made: a head and
// shoulders on a gradient in colours of the artist's own, so that two photos differ.
class ArtistPhotos {
public:
    explicit ArtistPhotos(const Catalogue& catalogue);

    // The name of an artist's photo without extension: "2101" for the first, "2201-2" for the second.
    static std::string stem(std::string_view artistId, size_t index);
    // The file name below /photos/: the stem with ".png" or ".jpg".
    static std::string fileName(std::string_view artistId, size_t index, PhotoFormat format);

    // The photo of that file name, or none.
    const Photo* photo(std::string_view fileName) const;
    // The file name of the photo with that stem, or empty.
    std::string fileNameOfStem(std::string_view stem) const;

private:
    std::map<std::string, Photo, std::less<>> photos_;
};

}  // namespace sample_site
