/*
 * Turns the two font settings into Pango descriptions and builds line layouts that mix them. The
 * regular font covers the whole layout, and attributes over byte ranges switch runs of ideographs
 * to the other font. A context should go through prepare before layouts are made from it, or
 * rounding and hinting can change their widths.
 */
#include "desktop/LyricsFonts.h"

#include "platform/font/FontDescription.h"
#include "platform/font/FontFile.h"
#include "platform/text/CJK.h"
#include "trv/HostDefaultsServices.h"

#include <pango/pangocairo.h>

#include <utility>

namespace quillo::desktop {
namespace {

// The description's font as fontconfig found it for the measurement, at its size in pixels
// (the measurement sets a point as a pixel).
PangoFontDescription* descriptionFor(std::string_view text) {
    const platform::FontDescription wanted = platform::FontDescription::parse(text);
    const auto file = platform::FontFile::match(wanted.family);
    PangoFontDescription* description = pango_font_description_new();
    // Without a matching file the requested family name is passed on, and Pango picks a
    // substitute.
    pango_font_description_set_family(description, file ? file->family.c_str() : wanted.family.c_str());
    // Absolute sizes are in Pango units, 1024 to the pixel, so size 20 becomes 20480.
    pango_font_description_set_absolute_size(description, wanted.size * PANGO_SCALE);
    return description;
}

void addFont(PangoAttrList* attributes, const PangoFontDescription* font, size_t begin, size_t end) {
    PangoAttribute* attribute = pango_attr_font_desc_new(font);
    attribute->start_index = static_cast<guint>(begin);
    attribute->end_index = static_cast<guint>(end);
    // The list takes ownership of the attribute, so it is not freed here.
    pango_attr_list_insert(attributes, attribute);
}

}  // namespace

LyricsFonts LyricsFonts::fromSettings() { return LyricsFonts(quillo::lyricsFont(), quillo::lyricsIdeoFont()); }

LyricsFonts::LyricsFonts(std::string_view regular, std::string_view ideographic)
    : regular_(descriptionFor(regular)), ideographic_(descriptionFor(ideographic)) {}

LyricsFonts::~LyricsFonts() {
    if (regular_) pango_font_description_free(regular_);
    if (ideographic_) pango_font_description_free(ideographic_);
}

// The source is left with null pointers, which its destructor skips, so each description is freed
// once.
LyricsFonts::LyricsFonts(LyricsFonts&& other) noexcept
    : regular_(std::exchange(other.regular_, nullptr)), ideographic_(std::exchange(other.ideographic_, nullptr)) {}

void LyricsFonts::prepare(PangoContext* context) {
    pango_context_set_round_glyph_positions(context, FALSE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The caller owns the returned layout and must unref it.
PangoLayout* LyricsFonts::layout(PangoContext* context, std::string_view line) const {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
    pango_layout_set_font_description(layout, regular_);
    PangoAttrList* attributes = pango_attr_list_new();
    size_t runBegin = 0;
    bool inRun = false;
    platform::forEachCodePoint(line, [&](char32_t c, size_t begin, size_t) {
        const bool ideograph = platform::isCJKIdeograph(c);
        if (ideograph && !inRun) runBegin = begin;
        // A run closes at the first other character: after two Latin letters, two three-byte
        // ideographs and another letter, it covers bytes 2 up to 8, the end excluded.
        if (!ideograph && inRun) addFont(attributes, ideographic_, runBegin, begin);
        inRun = ideograph;
    });
    // A run that reaches the end of the line has no following character to close it.
    if (inRun) addFont(attributes, ideographic_, runBegin, line.size());
    pango_layout_set_attributes(layout, attributes);
    // The layout holds its own reference to the list by now.
    pango_attr_list_unref(attributes);
    return layout;
}

}  // namespace quillo::desktop
