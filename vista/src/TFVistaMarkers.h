#pragma once

#include <string_view>

// The fixed texts of the chart site's pages and addresses. The two that depend on the site's
// hosts (TRV_VISTA_WEB_BASE and TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_1) come from TFVistaSettings.

// The chart site's base URL when the setting VistaWebBase is absent: scheme and host, no "/".
inline constexpr std::string_view TRV_VISTA_WEB_BASE_DEFAULT = "http://music.yueku.com";
// The image host's base URL when the setting VistaImageBase is absent.
inline constexpr std::string_view TRV_VISTA_IMAGE_BASE_DEFAULT = "http://img.yueku.com";

// Path prefixes of a song page and of an artist page.
inline constexpr std::string_view TRV_VISTA_WEB_BASE_NAME = "/yueku/m/";
inline constexpr std::string_view TRV_VISTA_WEB_BASE_ARTIST = "/yueku/s/";

// A chart page: the new-song list, the hot-song list after it, and the form that ends the latter.
inline constexpr std::string_view TRV_VISTA_TAG_SONG_LIST_BEGIN_1 = "<form id=\"song_new_list_form\">";
inline constexpr std::string_view TRV_VISTA_TAG_SONG_LIST_BEGIN_2 = "<form id=\"song_hot_list_form\">";
inline constexpr std::string_view TRV_VISTA_TAG_SONG_LIST_END = "<form id=\"song_all_hot_list_day_form\">";

// A song row: two links to the song page, then one to the artist page, each with a title.
inline constexpr std::string_view TRV_VISTA_TAG_SONG_NAME_BEGIN = "<a href=\"/yueku/m/";
inline constexpr std::string_view TRV_VISTA_TAG_SONG_ARTIST_BEGIN = "<a href=\"/yueku/s/";
inline constexpr std::string_view TRV_VISTA_TAG_HTML_TITLE = "title=\"";
inline constexpr std::string_view TRV_VISTA_TAG_HTML_QUOTE = "\"";

// A song page names its download page; the download page names the playable address.
inline constexpr std::string_view TRV_VISTA_TAG_SONG_URL_BEGIN_1 = "down_url = \"";
inline constexpr std::string_view TRV_VISTA_TAG_SONG_URL_BEGIN_2 = "ask_music_song_url=\"";

// Inside the artist page's photo link (TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_1), the photo itself.
inline constexpr std::string_view TRV_VISTA_TAG_ARTIST_PHOTO_BEGIN_2 = "<img src=\"";
