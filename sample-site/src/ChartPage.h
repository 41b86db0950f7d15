#pragma once

#include "Catalogue.h"

#include "sample-site/SampleSite.h"

#include <string>
#include <vector>

namespace sample_site {

// A region's top-songs page of the chart site: the new-song list in <form id="song_new_list_form">,
// the hot-song list in <form id="song_hot_list_form">, the day list in
// <form id="song_all_hot_list_day_form">, then the footer. Each row holds a play link and a title
// link to /yueku/m/ID.html (the second with title="TITLE") and an artist link
// <a href="/yueku/s/ID.html" title="ARTIST">.
class ChartPage {
public:
    ChartPage(const Catalogue& catalogue, size_t benchSongs);

    // The page of the area, or of one of its faulty forms (not Empty, Fail, Undecodable, which
    // carry no page).
    std::string render(const ChartArea& area, ChartFault fault) const;

private:
    enum class Wrap { Form, Division };
    std::string list(const std::string& heading, const std::string& id, const std::vector<std::string>& songIds,
                     bool withBench, Wrap wrap) const;
    std::string row(size_t number, const ChartSong& song) const;

    const Catalogue& catalogue_;
    std::vector<ChartSong> benchSongs_;
};

}  // namespace sample_site
