/*
 * Builds small JPEGs directly with libjpeg in several colour spaces, decodes them through
 * Image::fromData and compares the middle of three flat blocks with known RGB values. A table
 * drives the test: a row gives the samples handed to the encoder, the space they are stored in and
 * the colours that must come back. The encoded file stays in memory as a string.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using platform::Image;

namespace {

using Samples = std::vector<uint8_t>;  // one pixel's samples in the file's colour space

// Three flat 16x16 blocks side by side, so that compression leaves their middles alone.
std::string writeJpeg(J_COLOR_SPACE input, J_COLOR_SPACE stored, bool progressive, const std::array<Samples, 3>& blocks)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    // With libjpeg's default halved chroma, 16x16 pixels are coded as one unit, so no unit
    // straddles two colours.
    info.image_width = 48;
    info.image_height = 16;
    info.input_components = int(blocks[0].size());
    info.in_color_space = input;
    // The defaults depend on in_color_space, so that is set first; they also pick a stored space,
    // which jpeg_set_colorspace must override afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Samples row;
    for (int x = 0; x < 48; ++x)
        row.insert(row.end(), blocks[x / 16].begin(), blocks[x / 16].end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final once jpeg_finish_compress has run. jpeg_destroy_compress leaves
    // the buffer to the caller, so it is copied out and then freed.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace

TEST(ImageJpegTest, ColourSpacesBecomeRGB)
{
    using RGB = std::array<int, 3>;
    // CMYK as Adobe's programs store it, inverted: 255 is no ink.
    const std::array<Samples, 3> adobeInks = {Samples{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 127}};
    // The expected CMYK colours fit ink * K / 255: the third block gives 255 * 127 / 255 = 127.
    struct Case {
        const char* name;
        J_COLOR_SPACE input, stored;
        bool progressive;
        std::array<Samples, 3> blocks;
        std::array<RGB, 3> expected;
    } cases[] = {
        {"YCbCr", JCS_RGB, JCS_YCbCr, false, {Samples{255, 0, 0}, {0, 0, 255}, {10, 200, 30}},
         {RGB{255, 0, 0}, {0, 0, 255}, {10, 200, 30}}},
        {"progressive", JCS_RGB, JCS_YCbCr, true, {Samples{255, 0, 0}, {0, 0, 255}, {10, 200, 30}},
         {RGB{255, 0, 0}, {0, 0, 255}, {10, 200, 30}}},
        {"grey", JCS_GRAYSCALE, JCS_GRAYSCALE, false, {Samples{0}, {128}, {250}},
         {RGB{0, 0, 0}, {128, 128, 128}, {250, 250, 250}}},
        {"CMYK", JCS_CMYK, JCS_CMYK, false, adobeInks, {RGB{255, 0, 0}, {0, 0, 255}, {127, 127, 127}}},
        {"YCCK", JCS_CMYK, JCS_YCCK, false, adobeInks, {RGB{255, 0, 0}, {0, 0, 255}, {127, 127, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::fromData(writeJpeg(c.input, c.stored, c.progressive, c.blocks));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), 48u);
        ASSERT_EQ(image->height(), 16u);
        for (int block = 0; block < 3; ++block) {
            // Row 8, column 8 of the block at four bytes a pixel: block 1 gives (384 + 16 + 8) * 4
            // = 1632.
            const uint8_t* middle = &image->rgba()[(8 * 48 + block * 16 + 8) * 4];
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(middle[channel], c.expected[block][channel], 4) << "block " << block << " channel " << channel;
            EXPECT_EQ(middle[3], 255);
        }
    }
}
