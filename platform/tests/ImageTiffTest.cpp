/*
 * Checks TIFF support against libtiff in both directions. For reading, a Layout describes a file
 * variant, setTags and appendPixel turn it into tags and samples, writeTiff has libtiff write it,
 * and the decoded image is compared with what shown predicts. For writing, libtiff opens the
 * output of TIFFRepresentation, reports its tags and renders its pixels. Both directions start
 * from the same 5x3 picture and pass through files in the test's temporary directory.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using platform::Image;

namespace {

// Five by three pixels, each of its own colour, some of them translucent.
std::shared_ptr<const Image> sample()
{
    // Pixels 0, 4, 8 and 12 are translucent, with alpha 128, 132, 136 and 140. The last pixel's
    // red is 17 * 14 = 238 and its green 250 - 182 = 68, so no value wraps a byte.
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < 15; ++i)
        rgba.insert(rgba.end(), {uint8_t(17 * i), uint8_t(250 - 13 * i), uint8_t(i % 3 * 120), uint8_t(i % 4 ? 255 : 128 + i)});
    return Image::fromRGBA(5, 3, std::move(rgba));
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The defaults describe an opaque, uncompressed, little-endian RGB file in strips, so a test case
// names just what differs. Designated initialisers must follow the order of these fields.
struct Layout {
    const char* name;
    const char* mode = "wl";  // "wb" writes big endian
    uint16_t photometric = PHOTOMETRIC_RGB;
    bool alpha = false;
    bool premultiplied = false;
    uint16_t bits = 8;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t predictor = PREDICTOR_NONE;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    bool tiled = false;
    int tolerance = 0;  // translucent pixels that libtiff renders premultiplied lose a little

    uint16_t samples() const
    {
        // RGB with alpha gives 4; grey and palette store one sample, plus one if there is alpha.
        return (photometric == PHOTOMETRIC_RGB ? 3 : 1) + (alpha ? 1 : 0);
    }
};

// The samples the layout stores for pixel i of the picture.
std::vector<uint16_t> samplesOf(const Layout& layout, const Image& image, size_t i)
{
    const uint8_t* pixel = &image.rgba()[i * 4];
    std::vector<uint16_t> samples;
    // The pixel's own number is its palette index, which works because setTags puts pixel i's
    // colour in entry i of the colour map.
    if (layout.photometric == PHOTOMETRIC_PALETTE)
        samples = {uint16_t(i)};
    else if (layout.photometric == PHOTOMETRIC_MINISBLACK)
        samples = {pixel[0]};
    else
        for (int c = 0; c < 3; ++c)
            samples.push_back(layout.premultiplied ? uint16_t((pixel[c] * pixel[3] + 127) / 255) : pixel[c]);
    if (layout.alpha)
        samples.push_back(pixel[3]);
    // Multiplying by 257 repeats the byte in both halves, so 0x11 becomes 0x1111 and 255 becomes
    // 65535, the full 16-bit range. It runs last so that alpha is widened too.
    if (layout.bits == 16)
        for (uint16_t& sample : samples)
            sample = uint16_t(sample * 257);
    return samples;
}

// Appends the pixels at (x, y) to a strip or tile buffer: all samples, or the plane's one.
void appendPixel(std::vector<uint8_t>& buffer, const Layout& layout, const Image& image, uint32_t x, uint32_t y, int plane)
{
    // Positions outside the picture stay zero. A 16x16 tile around a 5x3 picture needs this
    // padding, and samplesOf would read past the pixels there.
    std::vector<uint16_t> samples(layout.samples(), 0);
    if (x < image.width() && y < image.height())
        samples = samplesOf(layout, image, size_t{y} * image.width() + x);
    // A plane of -1 means interleaved samples, and all of them are kept.
    if (plane >= 0)
        samples = {samples[plane]};
    for (uint16_t sample : samples) {
        if (layout.bits == 8) {
            buffer.push_back(uint8_t(sample));
        } else {
            uint8_t bytes[2];
            // Copied in the machine's own byte order, which libtiff expects in its buffers; it
            // swaps the bytes itself when the file's order differs.
            std::memcpy(bytes, &sample, 2);
            buffer.insert(buffer.end(), bytes, bytes + 2);
        }
    }
}

// The order of the tags matters to libtiff: the predictor is known once a compression that
// supports it is set, the extra samples are checked against the samples per pixel, and the colour
// map's length comes from the bits per sample.
void setTags(TIFF* tiff, const Layout& layout, const Image& image)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples());
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
    if (layout.predictor != PREDICTOR_NONE)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, layout.predictor);
    if (layout.alpha) {
        // Tells readers whether the colours are already multiplied by alpha, in step with what
        // samplesOf stores.
        uint16_t extra[] = {uint16_t(layout.premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // At 8 bits a colour map has 256 entries, so with one entry per pixel the picture may hold
        // at most 256 pixels; the sample uses 15. Entries are 16-bit, hence the factor 257.
        static std::vector<uint16_t> red(256), green(256), blue(256);
        for (size_t i = 0; i < image.width() * image.height(); ++i) {
            red[i] = uint16_t(image.rgba()[i * 4] * 257);
            green[i] = uint16_t(image.rgba()[i * 4 + 1] * 257);
            blue[i] = uint16_t(image.rgba()[i * 4 + 2] * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (layout.tiled) {
        // TIFF wants tile sides that are multiples of 16, so one tile more than covers the sample.
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
    } else {
        // Three rows at two per strip make a full strip and a short last one.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
    }
}

// The picture written by libtiff itself in the given layout.
std::string writeTiff(const Layout& layout, const Image& image)
{
    // Each call overwrites the same file, so its bytes are read back before returning.
    std::string path = testing::TempDir() + "/layout.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), layout.mode);
    setTags(tiff, layout, image);
    bool separate = layout.planar == PLANARCONFIG_SEPARATE;
    // Separate planes are written one after another, a sample each; interleaved files take a
    // single pass with only at -1.
    for (int plane = 0; plane < (separate ? layout.samples() : 1); ++plane) {
        int only = separate ? plane : -1;
        if (layout.tiled) {
            // A single tile is written at the origin, so a tiled picture must fit in 16x16.
            std::vector<uint8_t> tile;
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t x = 0; x < 16; ++x)
                    appendPixel(tile, layout, image, x, y, only);
            TIFFWriteTile(tiff, tile.data(), 0, 0, 0, uint16_t(plane));
            continue;
        }
        for (uint32_t row = 0; row < image.height(); ++row) {
            // In a bottom-left file the first stored row is the picture's last: with three rows,
            // row 0 takes y = 2.
            uint32_t y = layout.orientation == ORIENTATION_BOTLEFT ? image.height() - 1 - row : row;
            std::vector<uint8_t> line;
            for (uint32_t x = 0; x < image.width(); ++x)
                appendPixel(line, layout, image, x, y, only);
            TIFFWriteScanline(tiff, line.data(), row, uint16_t(plane));
        }
    }
    // Closing writes out the directory and pending data, so the file is complete only after this.
    TIFFClose(tiff);
    return readFile(path);
}

// What an image of the layout shows: grey repeats red, and files without alpha are opaque.
std::vector<uint8_t> shown(const Layout& layout, const Image& image)
{
    // Colours stay straight even for premultiplied layouts, since the decoder has to divide alpha
    // out again. Pixel 8's red, stored as 73, comes back as 73 * 255 / 136, about 136.9 against
    // 136, which is why such layouts have a tolerance.
    std::vector<uint8_t> rgba = image.rgba();
    for (size_t at = 0; at < rgba.size(); at += 4) {
        if (layout.photometric == PHOTOMETRIC_MINISBLACK)
            rgba[at + 1] = rgba[at + 2] = rgba[at];
        if (!layout.alpha)
            rgba[at + 3] = 255;
    }
    return rgba;
}

}  // namespace

TEST(ImageTiffTest, LayoutsLibtiffWritesAreRead)
{
    const Layout layouts[] = {
        {.name = "little endian RGBA", .alpha = true},
        {.name = "big endian RGBA", .mode = "wb", .alpha = true},
        {.name = "LZW with predictor", .alpha = true, .compression = COMPRESSION_LZW, .predictor = PREDICTOR_HORIZONTAL},
        {.name = "deflate", .alpha = true, .compression = COMPRESSION_ADOBE_DEFLATE},
        {.name = "RGB without alpha"},
        {.name = "premultiplied alpha", .alpha = true, .premultiplied = true, .tolerance = 2},
        {.name = "16 bits per sample", .mode = "wb", .bits = 16},
        {.name = "16 bits per sample with alpha", .alpha = true, .bits = 16, .tolerance = 2},
        {.name = "grey", .photometric = PHOTOMETRIC_MINISBLACK},
        {.name = "palette", .photometric = PHOTOMETRIC_PALETTE},
        {.name = "separate planes", .alpha = true, .planar = PLANARCONFIG_SEPARATE, .tolerance = 2},
        {.name = "tiles", .alpha = true, .compression = COMPRESSION_LZW, .tiled = true, .tolerance = 2},
        {.name = "rows from the bottom", .orientation = ORIENTATION_BOTLEFT},
    };
    auto picture = sample();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        auto image = Image::fromData(writeTiff(layout, *picture));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), 5u);
        ASSERT_EQ(image->height(), 3u);
        std::vector<uint8_t> expected = shown(layout, *picture);
        int largest = 0;
        // Takes in alpha as well as the colours, so a layout with tolerance 0 must match in every
        // byte.
        for (size_t at = 0; at < expected.size(); ++at)
            largest = std::max(largest, std::abs(int(image->rgba()[at]) - int(expected[at])));
        EXPECT_LE(largest, layout.tolerance);
    }
}

TEST(ImageTiffTest, TIFFRepresentationIsAPlainRGBAFileForOtherReaders)
{
    auto picture = sample();
    std::string path = testing::TempDir() + "/rendition.tif";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // libtiff opens the file.
    std::ofstream(path, std::ios::binary) << picture->TIFFRepresentation();
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_TRUE(tiff);
    // Starting at zero makes a tag that is absent fail the checks below.
    uint16_t bits = 0, samples = 0, compression = 0, extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    // extra points into memory owned by the open TIFF, so it must be read before TIFFClose.
    TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    ASSERT_EQ(extraCount, 1);
    EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);

    // libtiff's own renderer premultiplies straight alpha.
    std::vector<uint32_t> raster(15);
    // Asking for top-left order lines raster[i] up with pixel i of rgba(); libtiff's plain call
    // would start at the bottom row.
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff, 5, 3, raster.data(), ORIENTATION_TOPLEFT, 1));
    TIFFClose(tiff);
    for (size_t i = 0; i < raster.size(); ++i) {
        const uint8_t* pixel = &picture->rgba()[i * 4];
        uint8_t rendered[] = {uint8_t(TIFFGetR(raster[i])), uint8_t(TIFFGetG(raster[i])), uint8_t(TIFFGetB(raster[i]))};
        // Pixel 4 has red 68 and alpha 132, so about 35.2 is expected, and rounding may move it by
        // 1. Alpha itself is not scaled and must match exactly.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rendered[c], pixel[c] * pixel[3] / 255.0, 1) << "pixel " << i;
        EXPECT_EQ(TIFFGetA(raster[i]), pixel[3]) << "pixel " << i;
    }
}
