#pragma once

#include <hb.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// A font to shape with whose glyph lookups and advances are its parent's (FreeType's), each
// asked once and then given from memory: HarfBuzz's FreeType functions take a lock and ask
// FreeType on every question, and a line asks the same few again and again. Unremembered questions, and
// every other one, go to the parent, so the shaped result is the parent's exactly. Used by one
// thread at a time (the owning font's lock).
class GlyphMemo {
public:
    explicit GlyphMemo(hb_font_t* parent);
    ~GlyphMemo();
    GlyphMemo(const GlyphMemo&) = delete;
    GlyphMemo& operator=(const GlyphMemo&) = delete;

    hb_font_t* font() const { return font_; }

private:
    static constexpr uint32_t unknown = UINT32_MAX;
    static constexpr uint32_t missing = UINT32_MAX - 1;
    static constexpr hb_position_t unknownAdvance = INT32_MIN;

    static hb_font_funcs_t* functions();
    static hb_bool_t nominalGlyph(hb_font_t* font, void* memo, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*);
    static hb_position_t advance(hb_font_t* font, void* memo, hb_codepoint_t glyph, void*);

    hb_font_t* font_;
    std::array<uint32_t, 128> asciiGlyphs_;  // by code point: a glyph, unknown or missing
    std::vector<hb_position_t> advances_;    // by glyph
};

}  // namespace platform
