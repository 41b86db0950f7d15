/*
 * Checks GIF decoding on files that the test builds itself. Pictures are written as rows of
 * letters, encoded in memory with giflib, decoded by Image::fromData, and turned back into letters
 * for comparison. A letter's place in the palette string is its colour index, so the same string
 * makes the colour map and encodes the pixels. Broken files come from cutting a valid one short,
 * leaving parts out, or overwriting the size in a frame's descriptor.
 */
#include "platform/image/Image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <map>

using platform::Image;

namespace {

// Pictures are drawn as rows of letters: one letter a colour, '.' a fully transparent pixel.
const std::map<char, GifColorType> colours = {
    {'r', {255, 0, 0}}, {'g', {0, 255, 0}}, {'b', {0, 0, 255}}, {'w', {255, 255, 255}},
    {'c', {0, 255, 255}}, {'m', {255, 0, 255}}, {'k', {0, 0, 0}}, {'y', {255, 255, 0}},
};

// One picture of a GIF. The defaults let a test name only the fields it is about. The rows have to
// be equally long, since the frame's width is taken from the first.
struct Frame {
    int left = 0, top = 0;
    std::vector<std::string> rows{};
    std::string palette{};   // a local colour map of these letters; empty: the global one
    char transparent = 0;    // the letter whose index is the transparent colour
    bool interlaced = false;
};

// giflib calls this for its output, with the string given to EGifOpen as UserData. It has to
// return the full count, as a smaller number means a failed write.
int writeOutput(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// A colour map of the letters, padded to the power of two that GIF needs.
ColorMapObject* colourMap(std::string palette)
{
    // A null map tells giflib that there is none, which is how a frame falls back to the global
    // colours.
    if (palette.empty())
        return nullptr;
    // n & (n - 1) is zero only for powers of two: for the three letters "myc", 3 & 2 is 2, so one
    // 'k' is added to make four. A single letter passes that test, since 1 & 0 is 0, hence the
    // separate minimum of two. Padding goes at the end, so the indexes of the given letters do not
    // move.
    while (palette.size() & (palette.size() - 1) || palette.size() < 2)
        palette += 'k';
    std::vector<GifColorType> entries;
    for (char letter : palette)
        entries.push_back(colours.at(letter));
    // giflib copies the entries, so the vector may go away; the caller frees the returned map.
    return GifMakeMapObject(int(entries.size()), entries.data());
}

// palette holds the letters in force for this frame, local or global, and serves to look up the
// pixel indexes. Only frame.palette decides whether a local map is written.
void writeFrame(GifFileType* gif, const Frame& frame, const std::string& palette)
{
    // The control extension applies to the image that follows it, so it has to be written before
    // the descriptor.
    if (frame.transparent) {
        // The last field is the transparent index: for 'b' in "rgbw" it is 2.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, int(palette.find(frame.transparent))};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    int width = frame.rows.empty() ? 0 : int(frame.rows[0].size()), height = int(frame.rows.size());
    ColorMapObject* local = colourMap(frame.palette);
    EGifPutImageDesc(gif, frame.left, frame.top, width, height, frame.interlaced, local);
    // giflib keeps a copy of its own, so the map can be freed here; freeing a null one does
    // nothing.
    GifFreeMapObject(local);
    std::vector<int> order;
    // Each pair is the first row and the step of one pass. Interlaced, ten rows are written in the
    // order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. giflib writes lines as they come, so this order has to
    // be made here.
    for (auto [first, step] : frame.interlaced ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                                               : std::vector<std::pair<int, int>>{{0, 1}})
        for (int row = first; row < height; row += step)
            order.push_back(row);
    for (int row : order) {
        std::vector<GifPixelType> line;
        for (char letter : frame.rows[row])
            line.push_back(GifPixelType(palette.find(letter)));
        EGifPutLine(gif, line.data(), width);
    }
}

std::string writeGif(int width, int height, const std::string& palette, const std::vector<Frame>& frames)
{
    std::string bytes;
    int error;
    GifFileType* gif = EGifOpen(&bytes, writeOutput, &error);
    // Chooses GIF89a, the version that has the control extension. It must come before the screen
    // descriptor, because that call writes the version stamp too.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = colourMap(palette);
    EGifPutScreenDesc(gif, width, height, 8, 0, global);
    GifFreeMapObject(global);
    // Passes the letters of whichever map the frame will use, so its pixel indexes fit that map.
    for (const Frame& frame : frames)
        writeFrame(gif, frame, frame.palette.empty() ? palette : frame.palette);
    // Writes the trailer and releases gif, so the string is complete only after this call.
    EGifCloseFile(gif, &error);
    return bytes;
}

// The GIF with other sizes in its first image descriptor (the file has no extension before it).
std::string withFrameSize(std::string gif, uint16_t width, uint16_t height)
{
    // The first 13 bytes are the signature (6) and the screen descriptor (7). The search for the
    // image separator 0x2C then passes over the global colour map, so that map must not contain
    // this byte; the colours here are made of 0 and 255 only.
    size_t descriptor = gif.find('\x2c', 13);
    // Width and height follow the separator, left and top, at offsets 5 and 7, low byte first:
    // 4096 is written as 0x00 0x10.
    for (auto [at, value] : {std::pair{descriptor + 5, width}, std::pair{descriptor + 7, height}}) {
        gif[at] = char(value & 0xff);
        gif[at + 1] = char(value >> 8);
    }
    return gif;
}

// The inverse of writing a picture. A pixel that is neither fully clear nor an opaque colour of
// the table stays '?', so a wrong colour shows in the comparison.
std::vector<std::string> drawing(const Image& image)
{
    std::vector<std::string> rows(image.height(), std::string(image.width(), '?'));
    for (uint32_t y = 0; y < image.height(); ++y)
        for (uint32_t x = 0; x < image.width(); ++x) {
            // Widened to size_t before multiplying, so the offset is not computed in 32 bits.
            const uint8_t* pixel = &image.rgba()[(size_t{y} * image.width() + x) * 4];
            if (pixel[3] == 0 && pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                rows[y][x] = '.';
            for (auto [letter, colour] : colours)
                if (pixel[3] == 255 && pixel[0] == colour.Red && pixel[1] == colour.Green && pixel[2] == colour.Blue)
                    rows[y][x] = letter;
        }
    return rows;
}

}  // namespace

TEST(ImageGifTest, FirstFrameIsDecodedAtItsOwnSize)
{
    // Ten rows give each of the four interlace passes at least one row, and neighbouring rows
    // differ, so rows put in the wrong order would be noticed.
    const std::vector<std::string> stripes = {"rgbw", "grbw", "bgrw"};
    const std::vector<std::string> tenRows = {"rg", "gb", "bw", "wr", "rr", "gg", "bb", "ww", "rb", "gw"};
    // The expected size is that of the first frame, whatever the screen says: smaller than the
    // screen, or wider as in the last row, with 3 pixels on a screen of 2. In "local colours" the
    // letters c and m are not in the global palette, so they can only come from the local one.
    struct Case {
        const char* name;
        int width, height;
        std::string palette;
        std::vector<Frame> frames;
        std::vector<std::string> expected;
    } cases[] = {
        {"whole screen", 4, 3, "rgbw", {{.rows = stripes}}, stripes},
        {"interlaced", 2, 10, "rgbw", {{.rows = tenRows, .interlaced = true}}, tenRows},
        {"transparent colour", 4, 3, "rgbw", {{.rows = stripes, .transparent = 'b'}}, {"rg.w", "gr.w", ".grw"}},
        // The screen is only a claim: its pixels would be all transparent, and cost memory.
        {"frame inside the screen", 5, 4, "rgbw", {{.left = 1, .top = 2, .rows = {"rg", "bw"}}}, {"rg", "bw"}},
        {"screen claiming 65535x65535", 65535, 65535, "rgbw", {{.rows = {"r"}}}, {"r"}},
        {"screen far above the pixel cap", 8001, 8000, "rgbw", {{.rows = {"r"}}}, {"r"}},
        {"local colours", 2, 1, "rgbw", {{.rows = {"cm"}, .palette = "myc"}}, {"cm"}},
        {"second frame ignored", 2, 1, "rgbw", {{.rows = {"rg"}}, {.rows = {"bw"}}}, {"rg"}},
        {"frame past the screen", 2, 1, "rgbw", {{.rows = {"rgb", "wrg"}}}, {"rgb", "wrg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::fromData(writeGif(c.width, c.height, c.palette, c.frames));
        ASSERT_TRUE(image);
        EXPECT_EQ(drawing(*image), c.expected);
    }
}

// A picture of one colour is the most a GIF's LZW codes can pack: at the largest size it must
// still be within what its bytes are taken to hold.
TEST(ImageGifTest, OneColourAtTheLargestSizeDecodes)
{
    // 16,777,216 pixels of one colour, which compress to a very small file for their number.
    const std::vector<std::string> rows(4096, std::string(4096, 'g'));
    auto image = Image::fromData(writeGif(4096, 4096, "rgbw", {{.rows = rows}}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4096u);
    EXPECT_EQ(image->height(), 4096u);
}

TEST(ImageGifTest, GifsThatAreNoUsableImageGiveNone)
{
    std::vector<std::string> noise;
    for (int y = 0; y < 64; ++y) {
        noise.emplace_back();
        // A varied pattern keeps the compressed data long, so the half cut off below takes pixel
        // data with it. At x = 1, y = 1 the index is (7 + 13 + 1) % 8 = 5, the letter 'm'.
        for (int x = 0; x < 64; ++x)
            noise.back() += "rgbwcmky"[(x * 7 + y * 13 + x * y) % 8];
    }
    std::string large = writeGif(64, 64, "rgbwcmky", {{.rows = noise}});
    // The two frames with a claimed size hold the data of a single pixel, so the claim has to be
    // refused without the pixels to back it. With an empty palette neither a global nor a local
    // colour map is written, so the indexes stand for no colour.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"signature only", "GIF89a"},
        {"truncated", large.substr(0, large.size() / 2)},
        {"no frame", writeGif(4, 4, "rgbw", {})},
        {"no colour map", writeGif(2, 1, "", {{.rows = {"rg"}}})},
        {"frame claiming 4096x4096 in a few bytes", withFrameSize(writeGif(4, 4, "rgbw", {{.rows = {"r"}}}), 4096, 4096)},
        {"frame claiming 65535x65535", withFrameSize(writeGif(4, 4, "rgbw", {{.rows = {"r"}}}), 65535, 65535)},
        {"empty screen and frame", writeGif(0, 0, "rgbw", {{.rows = {}}})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Image::fromData(c.bytes)) << c.name;
}
