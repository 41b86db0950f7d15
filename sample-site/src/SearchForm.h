#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sample_site {

// The search form of the lyrics site: "SearchKey=KEY&R1=V1", the key GB18030 and percent-escaped.
class SearchForm {
public:
    // The key as UTF-8 text; none when the body has no SearchKey field or the key is no GB18030.
    static std::optional<std::string> searchKey(std::string_view body);

    // The key's title and artist: the text before and after its first space. Titles with a
    // space of their own are found by LyricsSearch, which tries every split.
    struct Parts {
        std::string title;
        std::string artist;
    };
    static Parts split(std::string_view key);
};

}  // namespace sample_site
