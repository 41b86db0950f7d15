/*
 * Answers the lyrics searches and the LRC downloads. A search key is first checked against the
 * fault titles, and only a key that is none of them reaches the catalogue. Fault rows carry ids
 * such as "closed" or "first", which come back later as the id of an LRC request, so the two
 * halves must agree on them. Apart from the catalogue, nothing is shared between requests, and the
 * methods change no state.
 */
#include "LyricsSite.h"

#include "EmbeddedData.h"
#include "SearchForm.h"
#include "SiteBases.h"

#include "sample-site/SampleSite.h"

#include <algorithm>
#include <charconv>

namespace sample_site {
namespace {

// Where the LRC texts name the site; the brands "千千歌词", "歌词千千" and "qianqian" are
// written into them literally.
std::string withSiteNames(std::string_view text, const SiteBases& bases) {
    const std::pair<std::string_view, std::string> names[] = {
        {"{{base}}", bases.lyricsBase()}, {"{{host}}", bases.lyricsHost()}, {"{{domain}}", bases.lyricsDomain()}};
    std::string result(text);
    for (const auto& [placeholder, name] : names) {
        // The search resumes after the inserted name, so a name is never scanned for its own
        // placeholder and the loop ends.
        for (size_t at = result.find(placeholder); at != std::string::npos; at = result.find(placeholder, at)) {
            result.replace(at, placeholder.size(), name);
            at += name.size();
        }
    }
    return result;
}

// A row that equals the searched song, downloading the given LRC.
ResultRow equalRow(const SearchForm::Parts& parts, std::string lrcId) {
    return {parts.title, parts.artist, "测试专辑", "1", "上传：测试", std::move(lrcId)};
}

// The row count written after the prefix, as in prefix + "250" for 250 rows. The rest of the title
// must be digits to its end: no digits, "25x" or a number too large for size_t all give none, and
// the key is then searched like an ordinary one.
std::optional<size_t> benchRowCount(std::string_view title) {
    if (!title.starts_with(search::kBenchRowsPrefix)) {
        return std::nullopt;
    }
    std::string_view digits = title.substr(search::kBenchRowsPrefix.size());
    size_t count = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return count;
}

// The answers of the fault titles whose page is made of rows.
std::optional<std::vector<ResultRow>> faultRows(const SearchForm::Parts& parts) {
    const std::string_view title = parts.title;
    if (title == search::kDownloadClosed) return {{equalRow(parts, "closed")}};
    if (title == search::kDownloadMissing) return {{equalRow(parts, "missing")}};
    if (title == search::kLrcUnparsable) return {{equalRow(parts, "unparsable")}};
    if (title == search::kTwoRows) return {{equalRow(parts, "first"), equalRow(parts, "second")}};
    // The row that equals the search has no LRC id and so no link, while the "(Live)" row after it
    // can be downloaded.
    if (title == search::kRowWithoutLink) {
        ResultRow live = equalRow(parts, "live");
        live.title += " (Live)";
        return {{equalRow(parts, ""), live}};
    }
    // The row without a title comes first and has a different id from the full row, so the
    // download request shows which one was chosen.
    if (title == search::kEmptyTitle) {
        ResultRow untitled = equalRow(parts, "second");
        untitled.title.clear();
        return {{untitled, equalRow(parts, "first")}};
    }
    return std::nullopt;
}

}  // namespace

// The catalogue is kept by reference and the search index points into its lyrics, so it must
// outlive the site.
LyricsSite::LyricsSite(const Catalogue& catalogue, size_t maxBenchRows)
    : catalogue_(catalogue), search_(catalogue.lyrics()), maxBenchRows_(maxBenchRows) {}

Reply LyricsSite::search(std::string_view formBody) const {
    // A form body without a readable key is handled as an empty search.
    const std::string key = SearchForm::searchKey(formBody).value_or(std::string());
    if (std::optional<Reply> fault = faultAnswer(key)) {
        return *fault;
    }
    return Reply::page(ResultPage::render(key, catalogueRows(key)));
}

std::optional<Reply> LyricsSite::faultAnswer(std::string_view key) const {
    const SearchForm::Parts parts = SearchForm::split(key);
    if (parts.title == search::kFailedTransfer) return Reply::failedTransfer();
    if (parts.title == search::kEmptyPage) return Reply::emptyPage();
    if (parts.title == search::kUndecodablePage) return Reply::undecodablePage();
    if (parts.title == search::kNoRows) return Reply::page(ResultPage::render(key, {}));
    // The rows go out without head, table or heading row, so the body begins directly with the
    // first row's markup.
    if (parts.title == search::kRowMarkerFirst) return Reply::page(ResultPage::renderRows({equalRow(parts, "first")}));
    if (std::optional<std::vector<ResultRow>> rows = faultRows(parts)) {
        return Reply::page(ResultPage::render(key, *rows));
    }
    if (std::optional<size_t> count = benchRowCount(parts.title)) {
        // The cap bounds the page size whatever number the title asks for: with a cap of 1000, a
        // count of 5000 gives 1000 rows.
        return Reply::page(ResultPage::render(key, std::vector<ResultRow>(std::min(*count, maxBenchRows_),
                                                                          equalRow(parts, "bench"))));
    }
    return std::nullopt;
}

std::vector<ResultRow> LyricsSite::catalogueRows(std::string_view key) const {
    std::vector<ResultRow> rows;
    for (const LyricsVersion* version : search_.find(key)) {
        rows.push_back({version->title, version->artist, version->album, version->downloads, version->uploader,
                        version->id});
    }
    return rows;
}

Reply LyricsSite::lrc(std::string_view id, const SiteBases& bases) const {
    // Tested before the catalogue lookup, since this id stands for a broken transfer and not for a
    // text.
    if (id == "closed") {
        return Reply::failedTransfer();
    }
    // Ids the catalogue does not know, such as those of the fault rows, are looked up by name
    // among the special texts.
    const LyricsVersion* version = catalogue_.lyricsVersion(id);
    std::string_view text = version ? embeddedFile("lrc/" + version->lrcFile)
                                    : embeddedFile("lrc/special/" + std::string(id) + ".lrc");
    // embeddedFile gives an empty view for an unknown name, so an unknown id ends as a 404.
    if (text.empty()) {
        return Reply::emptyNotFound();
    }
    return Reply::text(withSiteNames(text, bases));
}

}  // namespace sample_site
