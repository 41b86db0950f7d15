/*
 * Answers the chart site's pages: each method looks up its id, builds the HTML as a string and
 * wraps it in a Reply, or answers not found. The pages form a chain that a client follows: area
 * page, song page, the download page named in a script variable, and there the media address.
 * Artist pages lead in the same way through photo pages to the image bytes. The bases come in with
 * each call that writes absolute addresses, while catalogue, chart page and photos are set up once
 * in the constructor.
 */
#include "ChartSite.h"

#include "Html.h"
#include "SiteBases.h"

namespace sample_site {
namespace {

// The pointers must not be null; an artist without songs gives an empty list element.
std::string songLinks(const std::vector<const ChartSong*>& songs) {
    std::string html = "<ul class=\"singer_songs\">\n";
    for (const ChartSong* song : songs) {
        const std::string title = Html::escape(song->title);
        html += "<li><a href=\"/yueku/m/" + song->id + ".html\" title=\"" + title + "\">" + title + "</a></li>\n";
    }
    return html + "</ul>\n";
}

std::string downUrl(const ChartSong& song, const SiteBases& bases) {
    // The file address replaces the whole URL, base included.
    return song.fileDownUrl ? "file:///etc/passwd" : bases.chartBase() + "/yueku/down/" + song.id + ".html";
}

}  // namespace

ChartSite::ChartSite(const Catalogue& catalogue, size_t benchSongs)
    : catalogue_(catalogue), chartPage_(catalogue, benchSongs), photos_(catalogue) {}

Reply ChartSite::areaPage(int area, ChartFault fault) const {
    // The area is checked before the fault, so an unknown number answers not found whatever fault
    // is passed.
    const ChartArea* chartArea = catalogue_.area(area);
    if (!chartArea) {
        return Reply::notFound();
    }
    switch (fault) {
    case ChartFault::Empty: return Reply::emptyPage();
    case ChartFault::Fail: return Reply::failedTransfer();
    case ChartFault::Undecodable: return Reply::undecodablePage();
    // Takes None and the faults that only change the lists, which render() tells apart. A value
    // added to the enum also lands here unless it gets a case of its own.
    default: return Reply::page(chartPage_.render(*chartArea, fault));
    }
}

Reply ChartSite::songPage(std::string_view id, const SiteBases& bases) const {
    const ChartSong* song = catalogue_.song(id);
    // One test below covers both an unknown song and a song whose artist is not in the catalogue.
    // Bench songs are not in the catalogue either, so their links from the chart end in not found.
    const Artist* artist = song ? catalogue_.artist(song->artistId) : nullptr;
    if (!artist) {
        return Reply::notFound();
    }
    const std::string title = Html::escape(song->title);
    const std::string name = Html::escape(artist->name);
    std::string html = Html::head(song->title + " - " + artist->name + " - 乐库");
    html += "<div class=\"song_info\">\n<h1>" + title + "</h1>\n";
    html += "<p>歌手：<a href=\"/yueku/s/" + artist->id + ".html\" title=\"" + name + "\">" + name + "</a></p>\n";
    html += "<p>专辑：" + Html::escape(song->album) + "</p>\n</div>\n";
    // The script element stays open here; both branches below have to close it.
    html += "<script type=\"text/javascript\">\nvar song_id = \"" + song->id + "\";\n";
    // Tested first, so this flag wins over fileDownUrl, which matters only inside downUrl().
    if (song->withoutDownUrl) {
        html += "</script>\n<p class=\"notice\">应版权方要求，本歌曲暂不提供下载。</p>\n";
    } else {
        html += "var down_url = \"" + downUrl(*song, bases) + "\";\n</script>\n";
        // The link reads the script variable, so the address itself stands on the page once, and a
        // client has to take it from the script.
        html += "<p><a href=\"javascript:void(0)\" onclick=\"location.href=down_url\">下载歌曲</a></p>\n";
    }
    return Reply::page(html + Html::tail());
}

// Plain ASCII: readers decode this page by the platform's rules, not as GB18030.
Reply ChartSite::downloadPage(std::string_view id, const SiteBases& bases) const {
    const ChartSong* song = catalogue_.song(id);
    if (!song) {
        return Reply::notFound();
    }
    // The id stands in for the song's title, which may hold Chinese text and would break the ASCII
    // rule.
    std::string html = Html::head("Download - " + song->id);
    if (song->withoutSongUrl) {
        html += "<p>This song cannot be downloaded at the moment.</p>\n";
    } else {
        // The same address goes into the script variable and the visible link, so both lead to one
        // file.
        const std::string address = bases.chartBase() + "/media/" + song->id + ".mp3";
        html += "<script type=\"text/javascript\">\nvar ask_music_song_url=\"" + address + "\";\n</script>\n";
        html += "<p>If the download does not begin, use <a href=\"" + address + "\">this link</a>.</p>\n";
    }
    return Reply::page(html + Html::tail());
}

std::string ChartSite::photoLinks(const Artist& artist, const SiteBases& bases) const {
    std::string html;
    // The index picks the photo and both of its names: for artist 2201 with a JPEG at index 1, the
    // link goes to /photo/2201-2.html and the image is /photos/2201-2.jpg.
    for (size_t i = 0; i < artist.photos.size(); ++i) {
        const std::string link = "<a href=\"" + bases.imageBase() + "/photo/" + ArtistPhotos::stem(artist.id, i) +
                                 ".html\" target=\"_blank\">";
        // Without an image the link to the photo page stays and only its content turns into text,
        // so a client can still follow it.
        const std::string content =
            artist.withoutImage ? std::string("查看写真")
                                : "<img src=\"" + bases.imageBase() + "/photos/" +
                                      ArtistPhotos::fileName(artist.id, i, artist.photos[i]) + "\" alt=\"" +
                                      Html::escape(artist.name) + "\" width=\"96\" height=\"96\">";
        html += "<div class=\"singer_photo\">" + link + content + "</a></div>\n";
    }
    return html;
}

Reply ChartSite::artistPage(std::string_view id, const SiteBases& bases) const {
    const Artist* artist = catalogue_.artist(id);
    // An artist marked as having no page gets the same answer as an unknown id, though songs may
    // still link to it.
    if (!artist || artist->withoutPage) {
        return Reply::notFound();
    }
    std::string html = Html::head(artist->name + " - 歌手 - 乐库");
    html += "<div class=\"singer_info\">\n<h1>" + Html::escape(artist->name) + "</h1>\n";
    html += photoLinks(*artist, bases);
    // The songs come from the catalogue alone, so bench songs do not show up here although they
    // carry an artist's id.
    html += "</div>\n<h2>热门歌曲</h2>\n" + songLinks(catalogue_.songsOf(artist->id));
    return Reply::page(html + Html::tail());
}

Reply ChartSite::photoPage(std::string_view stem, const SiteBases& bases) const {
    // The path has no extension, so the stored photos decide it. A photo that could not be encoded
    // has no name here and answers not found.
    const std::string fileName = photos_.fileNameOfStem(stem);
    if (fileName.empty()) {
        return Reply::notFound();
    }
    std::string html = Html::head("写真 - 乐库图片");
    html += "<div class=\"photo\"><img src=\"" + bases.imageBase() + "/photos/" + fileName + "\"></div>\n";
    return Reply::page(html + Html::tail());
}

Reply ChartSite::photo(std::string_view fileName) const {
    const Photo* found = photos_.photo(fileName);
    // The content type was stored together with the bytes, so it matches the format they were
    // encoded in.
    return found ? Reply::bytes(found->bytes, found->contentType) : Reply::notFound();
}

}  // namespace sample_site
