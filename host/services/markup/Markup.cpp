/*
 * Turns an HTML page into its plain text with libxml2. The page is fed in chunks from the caller's
 * view through Reader, parsed in recovery mode without network access, and the tree's text is
 * copied out before the tree is freed. A page that yields no document or no content gives an empty
 * string.
 */
#include "services/markup/Markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace quillo {
namespace {

// Feeds the parser from the text, so that no length has to fit in an int.
struct Reader {
    std::string_view rest;

    // Ten bytes left and a length of 4 give 4, 4, 2 and then 0, which libxml2 takes as the end of
    // the input.
    static int read(void* context, char* buffer, int length) {
        auto* reader = static_cast<Reader*>(context);
        const size_t count = std::min(reader->rest.size(), static_cast<size_t>(std::max(length, 0)));
        std::memcpy(buffer, reader->rest.data(), count);
        reader->rest.remove_prefix(count);
        return static_cast<int>(count);
    }
    static int close(void*) { return 0; }
};

struct FreeDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string flattened(std::string_view html) {
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    Reader reader{html};
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    const std::unique_ptr<xmlDoc, FreeDocument> document(
        htmlReadIO(&Reader::read, &Reader::close, &reader, nullptr, "UTF-8", options));
    if (!document) return {};
    xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNode*>(document.get()));
    if (content == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(content));
    // The content is libxml2's own allocation, separate from the document, so FreeDocument would
    // not release it.
    xmlFree(content);
    return text;
}

}  // namespace
}  // namespace quillo

extern "C" void quillo_markup_flattenHTML(std::string_view html, std::string* text) { *text = quillo::flattened(html); }
