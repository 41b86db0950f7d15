#pragma once

#include <string_view>

// The lyrics site's search form and the markers of its result page.

// The lyrics site's base URL when the setting MercuryURLBase is absent: scheme and host, no "/"
// at the end.
inline constexpr std::string_view TRV_MERCURY_URL_BASE_DEFAULT = "http://www.qianqianlrc.com";
// The site's Chinese brand name, and the same in the other word order.
inline constexpr std::string_view TRV_MERCURY_VENDOR_ZH_0 = "千千歌词";
inline constexpr std::string_view TRV_MERCURY_VENDOR_ZH_1 = "歌词千千";

inline constexpr std::string_view TRV_MERCURY_URL_SONG_NAME = "/asp/s_music.asp";
inline constexpr std::string_view TRV_MERCURY_KEY_SEARCH_KEYWORD = "SearchKey";

inline constexpr std::string_view TRV_MERCURY_TAG_TUPLE_BEGIN = "<tr class=\"album_bg4\" >";
inline constexpr std::string_view TRV_MERCURY_TAG_HTML_TD_BEGIN = "<td";
inline constexpr std::string_view TRV_MERCURY_TAG_HTML_RANGLE = ">";
inline constexpr std::string_view TRV_MERCURY_TAG_HTML_TD_END = "</td";
inline constexpr std::string_view TRV_MERCURY_TAG_HTML_LRC_URL_BEGIN = "/asp/lrc.asp";
