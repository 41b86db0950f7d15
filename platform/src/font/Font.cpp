#include "platform/font/Font.h"

#include "platform/font/FontDescription.h"
#include "platform/font/FontFile.h"
#include "platform/font/GlyphMemo.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace platform {
namespace {

// hb_ft scales a font in 26.6 fixed point pixels; at 72 dpi a pixel is a point.
constexpr float unitsPerPoint = 64.0f;

// Widths remembered: lines of lyrics are short, and 2^18 of them take a few tens of MiB at the
// most. Longer texts are set each time; a full memory starts again empty.
constexpr size_t rememberedBytes = 512;
constexpr size_t rememberedWidths = size_t{1} << 18;

// Text is set in pieces of at most this many bytes, which keeps HarfBuzz's int lengths and its
// glyph buffer small whatever the text.
constexpr size_t pieceBytes = size_t{1} << 20;

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The end of the piece that starts at begin, moved back to the start of a UTF-8 sequence.
size_t pieceEnd(std::string_view text, size_t begin) {
    size_t end = std::min(text.size(), begin + pieceBytes);
    // A UTF-8 sequence has at most three continuation bytes, so three steps reach its start. If
    // the third byte of a character falls at 1048576, end moves back to 1048574 and the whole
    // character goes to the next piece. Keeping end above begin makes width() advance even on
    // malformed text.
    for (int step = 0; step < 3 && end < text.size() && end > begin + 1 && isContinuationByte(text[end]); ++step) {
        --end;
    }
    return end;
}

struct BufferRelease {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

hb_buffer_t* threadBuffer() {
    thread_local std::unique_ptr<hb_buffer_t, BufferRelease> buffer(hb_buffer_create());
    return buffer.get();
}

}  // namespace

struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    std::unique_ptr<GlyphMemo> glyphs;  // shapes with font's answers; holds font, so goes first

    ~Handles() {
        glyphs.reset();
        if (font) {
            hb_font_destroy(font);
        }
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

Font::Font(std::unique_ptr<Handles> handles, std::string family, float pointSize, float lineHeight)
    : handles_(std::move(handles)), family_(std::move(family)), pointSize_(pointSize), lineHeight_(lineHeight),
      widths_(rememberedWidths, rememberedBytes) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::named(std::string_view description) {
    // Made once and kept for the whole process, so fonts outlive every static that measures.
    static auto* fonts = new std::map<std::string, std::shared_ptr<const Font>, std::less<>>();
    static std::mutex mutex;
    // Held during the load as well, so two threads asking for the same new description do not load
    // it twice.
    const std::lock_guard lock(mutex);
    if (const auto found = fonts->find(description); found != fonts->end()) {
        return found->second;
    }
    std::shared_ptr<const Font> font = load(description);
    // A failed load is stored as null, so that description is not tried again in this process.
    fonts->emplace(std::string(description), font);
    return font;
}

std::shared_ptr<const Font> Font::load(std::string_view description) {
    const FontDescription wanted = FontDescription::parse(description);
    const std::optional<FontFile> file = FontFile::match(wanted.family);
    auto handles = std::make_unique<Handles>();
    if (!file || FT_Init_FreeType(&handles->library) != 0 ||
        FT_New_Face(handles->library, file->path.c_str(), file->index, &handles->face) != 0 ||
        !FT_IS_SCALABLE(handles->face) ||
        FT_Set_Char_Size(handles->face, 0, static_cast<FT_F26Dot6>(wanted.size * unitsPerPoint), 72, 72) != 0) {
        return nullptr;
    }
    handles->font = hb_ft_font_create_referenced(handles->face);
    handles->glyphs = std::make_unique<GlyphMemo>(handles->font);
    const FT_Face face = handles->face;
    const float lineHeight =
        static_cast<float>(face->ascender - face->descender) * wanted.size / static_cast<float>(face->units_per_EM);
    return std::shared_ptr<const Font>(new Font(std::move(handles), file->family, wanted.size, lineHeight));
}

float Font::width(std::string_view text) const {
    const std::lock_guard lock(mutex_);
    if (text.size() > rememberedBytes) return shapedWidth(text);
    if (const float* found = widths_.find(text)) return *found;
    const float width = shapedWidth(text);
    widths_.remember(text, width);
    return width;
}

float Font::shapedWidth(std::string_view text) const {
    hb_buffer_t* buffer = threadBuffer();
    int64_t advance = 0;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = pieceEnd(text, begin);
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data() + begin, static_cast<int>(end - begin), 0, static_cast<int>(end - begin));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(handles_->glyphs->font(), buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned int i = 0; i < count; ++i) {
            advance += positions[i].x_advance;
        }
        begin = end;
    }
    return static_cast<float>(advance) / unitsPerPoint;
}

}  // namespace platform
