#pragma once

#include <string>

// The chart site as the user defaults describe it. Read afresh on every call; a controller
// reads them once, when it is made.
class TFVistaSettings {
public:
    // TRV_VISTA_WEB_BASE: the setting VistaWebBase when it is a text, else the default.
    static std::string webBase();
    // The image host's base URL: the setting VistaImageBase when it is a text, else the default.
    static std::string imageBase();
    // TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_1: "<a href=\"", the image host's base URL and "/".
    static std::string artistPhotoBegin();
};
