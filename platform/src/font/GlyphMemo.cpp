/*
 * Answers HarfBuzz's glyph and advance queries from memory through a sub-font, asking the parent
 * font the first time and keeping its answer. ASCII characters and glyph advances are remembered;
 * other characters go to the parent each time.
 */
#include "platform/font/GlyphMemo.h"

namespace platform {

GlyphMemo::GlyphMemo(hb_font_t* parent)
    : font_(hb_font_create_sub_font(parent)),
      advances_(hb_face_get_glyph_count(hb_font_get_face(parent)), unknownAdvance) {
    asciiGlyphs_.fill(unknown);
    // HarfBuzz keeps this address and hands it to the callbacks, so the memo must stay in place
    // while the font is used.
    hb_font_set_funcs(font_, functions(), this, nullptr);
}

GlyphMemo::~GlyphMemo() { hb_font_destroy(font_); }

// Made once: the functions hold no font of their own, each font passes its memo.
hb_font_funcs_t* GlyphMemo::functions() {
    static hb_font_funcs_t* const made = [] {
        hb_font_funcs_t* funcs = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(funcs, nominalGlyph, nullptr, nullptr);
        hb_font_funcs_set_glyph_h_advance_func(funcs, advance, nullptr, nullptr);
        hb_font_funcs_make_immutable(funcs);
        return funcs;
    }();
    return made;
}

hb_bool_t GlyphMemo::nominalGlyph(hb_font_t* font, void* memo, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) {
    hb_font_t* parent = hb_font_get_parent(font);
    if (unicode >= 128) return hb_font_get_nominal_glyph(parent, unicode, glyph);
    uint32_t& known = static_cast<GlyphMemo*>(memo)->asciiGlyphs_[unicode];
    if (known == unknown) {
        hb_codepoint_t found = 0;
        // A character without a glyph is remembered too, under its own marker, so the parent is
        // not asked again.
        known = hb_font_get_nominal_glyph(parent, unicode, &found) ? found : missing;
    }
    if (known == missing) return false;
    *glyph = known;
    return true;
}

hb_position_t GlyphMemo::advance(hb_font_t* font, void* memo, hb_codepoint_t glyph, void*) {
    std::vector<hb_position_t>& advances = static_cast<GlyphMemo*>(memo)->advances_;
    // Glyph numbers beyond the face's count have no slot and go straight to the parent.
    if (glyph >= advances.size()) return hb_font_get_glyph_h_advance(hb_font_get_parent(font), glyph);
    hb_position_t& known = advances[glyph];
    if (known == unknownAdvance) known = hb_font_get_glyph_h_advance(hb_font_get_parent(font), glyph);
    return known;
}

}  // namespace platform
