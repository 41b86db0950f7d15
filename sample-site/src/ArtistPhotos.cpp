/*
 * Draws a portrait for each photo the catalogue lists, encodes it as PNG or JPEG and keeps it in a
 * map by file name. All drawing happens in the constructor; afterwards the map is only read, so
 * pointers into it stay valid as long as the object. The static naming functions make the map's
 * keys and also serve the pages that link to the photos, so names must be built through them to
 * match.
 */
#include "ArtistPhotos.h"

#include <platform/image/Image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sample_site {
namespace {

constexpr uint32_t kSide = 96;

struct Colour {
    double red;
    double green;
    double blue;
};

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

// A colour of the hue circle (0 to 1), fairly bright and saturated.
Colour hue(double h) {
    auto channel = [h](double offset) {
        // Each channel is a clamped wave over the circle, shifted by its offset, and fmod wraps
        // hues above 1. For h = 0 the red term is |0 - 3| - 1 = 2, clamped to 1, giving 0.85;
        // green and blue come to 0 and give 0.25.
        double d = std::abs(std::fmod(h + offset, 1.0) * 6.0 - 3.0) - 1.0;
        return 0.25 + 0.6 * std::clamp(d, 0.0, 1.0);
    };
    return {channel(0.0), channel(2.0 / 3.0), channel(1.0 / 3.0)};
}

bool insideEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx;
    double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

std::vector<uint8_t> drawPortrait(double seed) {
    const Colour top = hue(seed);
    const Colour bottom = mix(hue(seed + 0.12), {0.1, 0.1, 0.12}, 0.45);
    // Half a turn from the top colour and lightened by 55 percent, so the figure stands out from
    // the gradient.
    const Colour figure = mix(hue(seed + 0.5), {0.95, 0.93, 0.9}, 0.55);
    std::vector<uint8_t> rgba;
    rgba.reserve(kSide * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            double px = x + 0.5;
            double py = y + 0.5;
            // A head, and shoulders whose centre lies below the picture's last row, so only their
            // upper part from y = 66 shows. The coordinates are written for a side of 96 and do
            // not follow kSide.
            bool person = insideEllipse(px, py, 48, 38, 17, 20) || insideEllipse(px, py, 48, 98, 38, 32);
            Colour c = person ? figure : mix(top, bottom, py / kSide);
            for (double channel : {c.red, c.green, c.blue}) {
                // Adding 0.5 rounds to the nearest value; after the clamp the largest is 255.5,
                // which still truncates to 255.
                rgba.push_back(static_cast<uint8_t>(std::clamp(channel, 0.0, 1.0) * 255.0 + 0.5));
            }
            rgba.push_back(255);
        }
    }
    return rgba;
}

Photo encoded(double seed, PhotoFormat format) {
    std::shared_ptr<const platform::Image> image = platform::Image::fromRGBA(kSide, kSide, drawPortrait(seed));
    if (!image) {
        // An empty photo still goes into the map, but photo() treats empty bytes as no photo.
        return {};
    }
    if (format == PhotoFormat::Png) {
        return {image->pngData(), "image/png"};
    }
    return {image->jpegData(85), "image/jpeg"};
}

}  // namespace

ArtistPhotos::ArtistPhotos(const Catalogue& catalogue) {
    const std::vector<Artist>& artists = catalogue.artists();
    for (size_t a = 0; a < artists.size(); ++a) {
        // The colour comes from the positions a and p, not from the id, so reordering the
        // catalogue recolours the photos. Artist 2, photo 0 gives 1.236068, wrapped to 0.236068.
        for (size_t p = 0; p < artists[a].photos.size(); ++p) {
            // Golden-ratio steps keep neighbouring artists' colours apart.
            double seed = std::fmod(a * 0.618034 + p * 0.37, 1.0);
            PhotoFormat format = artists[a].photos[p];
            photos_[fileName(artists[a].id, p, format)] = encoded(seed, format);
        }
    }
}

std::string ArtistPhotos::stem(std::string_view artistId, size_t index) {
    std::string name(artistId);
    return index == 0 ? name : name + "-" + std::to_string(index + 1);
}

std::string ArtistPhotos::fileName(std::string_view artistId, size_t index, PhotoFormat format) {
    return stem(artistId, index) + (format == PhotoFormat::Png ? ".png" : ".jpg");
}

const Photo* ArtistPhotos::photo(std::string_view fileName) const {
    auto found = photos_.find(fileName);
    return found == photos_.end() || found->second.bytes.empty() ? nullptr : &found->second;
}

std::string ArtistPhotos::fileNameOfStem(std::string_view stem) const {
    // PNG is tried first, so it wins if both files exist for a stem.
    for (const char* extension : {".png", ".jpg"}) {
        std::string name = std::string(stem) + extension;
        if (photo(name)) {
            return name;
        }
    }
    return {};
}

}  // namespace sample_site
