#pragma once

#include <cstddef>

// How long and how much the chart site may take of the plug-in.

// Seconds each request may take: a chart, song, download or artist page, and an artist photo.
inline constexpr double TRV_VISTA_TIMEOUT_SECONDS = 10.0;

// Bytes of one artist photo: a JPEG of the largest image accepted (4096 x 4096) at photo quality
// takes a few MiB; a bigger body is no photo an artist page needs.
inline constexpr std::size_t TRV_VISTA_PHOTO_MAXIMUM_BYTES = 8 * 1024 * 1024;

// Bytes of decoded artworks (four a pixel) the artwork walk keeps in all songs together: thirty
// chart songs' photos at 1000 x 1000, or two of the largest accepted; a site's real artist photos
// take a few MiB in all. Past it the remaining songs get no artwork and no more are loaded.
inline constexpr std::size_t TRV_VISTA_ARTWORKS_MAXIMUM_BYTES = 128 * 1024 * 1024;
