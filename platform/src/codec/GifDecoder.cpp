#include "GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <gif_lib.h>

#include "ImageSize.h"

namespace platform {

namespace {

struct Input {
    std::string_view bytes;
    size_t at = 0;
};

int readInput(GifFileType* gif, GifByteType* out, int count)
{
    auto* input = static_cast<Input*>(gif->UserData);
    size_t taken = std::min(size_t(count), input->bytes.size() - input->at);
    std::memcpy(out, input->bytes.data() + input->at, taken);
    input->at += taken;
    return int(taken);
}

struct GifFile {
    GifFileType* gif;
    ~GifFile()
    {
        int error;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

// Reads one extension record, noting the transparent colour of a graphic control block.
bool readExtension(GifFileType* gif, int& transparent)
{
    int code;
    GifByteType* block;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// The frame's rows in file order: top to bottom, or the four passes of an interlaced frame.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(height);
    if (!interlaced) {
        for (int row = 0; row < height; ++row)
            rows.push_back(row);
        return rows;
    }
    static constexpr std::pair<int, int> passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (auto [first, step] : passes)
        for (int row = first; row < height; row += step)
            rows.push_back(row);
    return rows;
}

// Pixels an LZW stream of this many bytes can hold at most: no code is shorter than 3 bits, and
// none stands for more than 4096 pixels (giflib's longest string).
uint64_t mostPixelsIn(size_t bytes)
{
    return uint64_t{bytes} * 8 / 3 * 4096;
}

// The frame alone, whatever screen the file claims around it: only the frame's pixels are in it.
std::shared_ptr<const Image> readFrame(GifFileType* gif, const Input& input, int transparent)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return nullptr;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    uint32_t width = frame.Width, height = frame.Height;
    if (!colours || !image::isAcceptedSize(width, height) ||
        uint64_t{width} * height > mostPixelsIn(input.bytes.size() - input.at))
        return nullptr;
    std::vector<uint8_t> rgba(size_t{width} * height * 4, 0);
    std::vector<GifPixelType> line(width);
    for (int row : rowOrder(int(height), frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), int(width)) == GIF_ERROR)
            return nullptr;
        uint8_t* out = rgba.data() + size_t(row) * width * 4;
        for (GifPixelType index : line) {
            if (index != transparent && index < colours->ColorCount) {
                const GifColorType& colour = colours->Colors[index];
                out[0] = colour.Red;
                out[1] = colour.Green;
                out[2] = colour.Blue;
                out[3] = 255;
            }
            out += 4;
        }
    }
    return Image::fromRGBA(width, height, std::move(rgba));
}

}  // namespace

bool GifDecoder::hasSignature(std::string_view bytes)
{
    return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

std::shared_ptr<const Image> GifDecoder::decode(std::string_view bytes)
{
    Input input{bytes};
    int error;
    GifFile file{DGifOpen(&input, readInput, &error)};
    if (!file.gif)
        return nullptr;
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(file.gif, &record) == GIF_ERROR)
            return nullptr;
        if (record == IMAGE_DESC_RECORD_TYPE)
            return readFrame(file.gif, input, transparent);
        if (record != EXTENSION_RECORD_TYPE || !readExtension(file.gif, transparent))
            return nullptr;
    }
}

}  // namespace platform
