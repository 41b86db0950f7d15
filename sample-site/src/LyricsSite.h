#pragma once

#include "Catalogue.h"
#include "LyricsSearch.h"
#include "Reply.h"
#include "sample-site/ResultPage.h"

#include <optional>
#include <string_view>

namespace sample_site {

class SiteBases;

// The lyrics site: the search form's result pages and the LRC downloads, with the fault
// titles of sample_site::search.
class LyricsSite {
public:
    LyricsSite(const Catalogue& catalogue, size_t maxBenchRows);

    // The answer to a posted search form body.
    Reply search(std::string_view formBody) const;
    // The LRC text of /asp/lrc.asp?id=ID, carrying the site's names.
    Reply lrc(std::string_view id, const SiteBases& bases) const;

private:
    std::optional<Reply> faultAnswer(std::string_view key) const;
    std::vector<ResultRow> catalogueRows(std::string_view key) const;

    const Catalogue& catalogue_;
    LyricsSearch search_;
    size_t maxBenchRows_;
};

}  // namespace sample_site
