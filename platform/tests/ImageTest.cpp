/*
 * Sends synthetic pictures through the PNG, TIFF and JPEG encoders and back through
 * Image::fromData, and checks what survives. A table of encodings, with the loss allowed for each,
 * is shared by the round-trip, largest-size and threading tests. For the refusals, valid files are
 * cut short or have header fields patched in place, so that a case differs from a good file in one
 * chosen respect.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <thread>

using platform::Image;

namespace {

// A smooth picture (so JPEG stays close) whose every channel, alpha too, changes across it.
std::shared_ptr<const Image> gradient(uint32_t width, uint32_t height)
{
    // Both sides must be at least 2, because the divisors are width - 1 and height - 1. Colours
    // run from 0 to 255, and alpha from 255 in the top row down to 255 - 200 = 55 in the bottom
    // one.
    std::vector<uint8_t> rgba;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 255 / (width - 1)), uint8_t(y * 255 / (height - 1)),
                                     uint8_t((x + y) * 255 / (width + height - 2)), uint8_t(255 - y * 200 / (height - 1))});
    return Image::fromRGBA(width, height, std::move(rgba));
}

// With channels at 3 alpha is skipped, with 4 it counts too, since at % 4 is the channel's place
// in its pixel. b is indexed by a's size, so it must hold at least as many samples.
int largestDifference(const Image& a, const Image& b, int channels)
{
    int largest = 0;
    for (size_t at = 0; at < a.rgba().size(); ++at)
        if (int(at % 4) < channels)
            largest = std::max(largest, std::abs(int(a.rgba()[at]) - int(b.rgba()[at])));
    return largest;
}

// Overwrites bytes that must already exist. Value 0x0102 with size 2 writes 01 (shift 8) and then
// 02 (shift 0).
void putBigEndian(std::string& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// The PNG with other sizes in its header, its checksum made right again.
std::string withPngSize(std::string png, uint32_t width, uint32_t height)
{
    // After the 8-byte signature and 4-byte length, the chunk type sits at 12, width at 16, height
    // at 20 and the checksum at 29. The checksum covers the type and 13 data bytes, 17 in all, so
    // it is computed after both sizes are in place; a stale one could get the file refused for the
    // wrong reason.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17), 4);
    return png;
}

// The JPEG with other sizes in its (baseline) frame header.
std::string withJpegSize(std::string jpeg, uint16_t width, uint16_t height)
{
    // The two marker bytes are followed by a 2-byte length and a 1-byte precision, which puts
    // height at 5 and width, stored second, at 7.
    size_t frame = jpeg.find("\xff\xc0");
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// Starts at the most significant byte, so 2C 01 becomes 0x01, then 0x012C = 300. The uint8_t cast
// keeps bytes from 0x80 up from being sign-extended.
uint32_t littleEndian(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The little-endian TIFF with one tag of its first directory set to a LONG value.
std::string withTiffTag(std::string tiff, uint16_t tag, uint32_t value)
{
    // Bytes 4 to 7 of the header give the directory's offset. A directory is a 2-byte entry count
    // and then 12-byte entries: tag at 0, type at 2, count at 4, value at 8.
    size_t directory = littleEndian(tiff, 4, 4);
    for (size_t entry = directory + 2; entry < directory + 2 + 12 * littleEndian(tiff, directory, 2); entry += 12) {
        if (littleEndian(tiff, entry, 2) != tag)
            continue;
        // Type 4 is LONG. It is set along with the value because an entry stored as a 2-byte SHORT
        // would have half of the new value ignored.
        tiff[entry + 2] = 4, tiff[entry + 3] = 0;
        for (int i = 0; i < 4; ++i)
            tiff[entry + 8 + i] = char(value >> (8 * i));
    }
    return tiff;
}

std::string withTiffSize(std::string tiff, uint32_t width, uint32_t height)
{
    // Tags 256 and 257 are the TIFF image width and length.
    return withTiffTag(withTiffTag(std::move(tiff), 256, width), 257, height);
}

struct Encoding {
    const char* name;
    std::function<std::string(const Image&)> encode;
    int tolerance;  // largest difference allowed in any colour sample
    bool keepsAlpha;
};

// PNG and TIFF are lossless here, so their tolerance is 0; JPEG may drift by 12 in a colour sample
// and drops alpha.
const Encoding encodings[] = {
    {"png", [](const Image& image) { return image.pngData(); }, 0, true},
    {"tiff", [](const Image& image) { return image.TIFFRepresentation(); }, 0, true},
    {"jpeg", [](const Image& image) { return image.jpegData(95); }, 12, false},
};

}  // namespace

TEST(ImageTest, EncodedBytesDecodeToTheSamePixels)
{
    auto original = gradient(37, 23);  // odd sizes catch row-stride mistakes
    for (const Encoding& encoding : encodings) {
        SCOPED_TRACE(encoding.name);
        auto decoded = Image::fromData(encoding.encode(*original));
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), 37u);
        ASSERT_EQ(decoded->height(), 23u);
        EXPECT_LE(largestDifference(*original, *decoded, 3), encoding.tolerance);
        // Encodings that keep alpha have tolerance 0, so this asks for all four channels to match
        // exactly. Otherwise each decoded pixel must be opaque.
        if (encoding.keepsAlpha)
            EXPECT_EQ(largestDifference(*original, *decoded, 4), encoding.tolerance);
        else
            for (size_t at = 3; at < decoded->rgba().size(); at += 4)
                ASSERT_EQ(decoded->rgba()[at], 255);
    }
}

TEST(ImageTest, ImageMadeFromTheTIFFRenditionOfADecodedPhotoIsTheSame)
{
    auto source = gradient(64, 48);
    // The comparison is with the decoded photo and not with source: JPEG's loss has already
    // happened in loaded, so the TIFF trip must add none.
    for (const std::string& photo : {source->pngData(), source->jpegData()}) {
        auto loaded = Image::fromData(photo);
        ASSERT_TRUE(loaded);
        auto copy = Image::fromData(loaded->TIFFRepresentation());
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, loaded);
        EXPECT_EQ(copy->width(), loaded->width());
        EXPECT_EQ(copy->height(), loaded->height());
        EXPECT_EQ(copy->rgba(), loaded->rgba());
    }
}

// One colour is as tightly as these formats pack a picture: at the largest size it must still be
// within what its bytes are taken to hold.
TEST(ImageTest, OneColourAtTheLargestSizeDecodes)
{
    auto flat = Image::fromRGBA(4096, 4096, std::vector<uint8_t>(size_t{4096} * 4096 * 4, 200));
    ASSERT_TRUE(flat);
    for (const Encoding& encoding : encodings) {
        SCOPED_TRACE(encoding.name);
        auto decoded = Image::fromData(encoding.encode(*flat));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 4096u);
        EXPECT_EQ(decoded->height(), 4096u);
    }
    // The buffer has the right length for 4097 columns, so the one extra column is what must be
    // refused.
    EXPECT_FALSE(Image::fromRGBA(4097, 4096, std::vector<uint8_t>(size_t{4097} * 4096 * 4, 200)));
}

TEST(ImageTest, JpegQualityTradesSizeForFidelity)
{
    auto image = gradient(64, 64);
    std::string rough = image->jpegData(10), fine = image->jpegData(100);
    EXPECT_LT(rough.size(), fine.size());
    // Quality 100 must land closer to the original than quality 10, alpha left out because JPEG
    // stores none.
    EXPECT_LT(largestDifference(*image, *Image::fromData(fine), 3),
              largestDifference(*image, *Image::fromData(rough), 3));
    // Qualities outside 1 to 100 must still give a file that decodes.
    for (int outOfRange : {-5, 0, 101, 1000})
        EXPECT_TRUE(Image::fromData(image->jpegData(outOfRange))) << outOfRange;
}

TEST(ImageTest, FromRGBAWantsOneFullPixelPerSize)
{
    // 2x3 pixels need 2 * 3 * 4 = 24 bytes, so 23 and 25 miss by one either way. In the zero-sized
    // rows the byte count does match, which leaves the empty side as the reason to refuse.
    struct Case {
        uint32_t width, height;
        size_t bytes;
        bool made;
    } cases[] = {
        {2, 3, 24, true},
        {2, 3, 23, false},
        {2, 3, 25, false},
        {0, 3, 0, false},
        {3, 0, 0, false},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(c.bytes, 7);
        // rgba is passed without a move, so it is still there to compare with.
        auto image = Image::fromRGBA(c.width, c.height, rgba);
        EXPECT_EQ(bool(image), c.made) << c.width << "x" << c.height << " with " << c.bytes << " bytes";
        if (image) {
            EXPECT_EQ(image->rgba(), rgba);
        }
    }
}

TEST(ImageTest, BytesThatAreNoUsableImageGiveNone)
{
    auto image = gradient(160, 120);  // big enough that a cut in half falls among the pixels
    std::string png = image->pngData(), jpeg = image->jpegData(), tiff = image->TIFFRepresentation();
    std::string pngWithBadPixels = png;
    // Flips four bits of one byte among the compressed pixels and leaves the stored checksums as
    // they were.
    pngWithBadPixels[png.size() / 2] ^= 0x55;
    // The big-endian signature is built with an explicit length because it contains a zero byte,
    // which would otherwise end the string after "MM". 100000 x 100000 is 10,000,000,000 pixels,
    // too many for 32 bits, so a size check done in 32-bit arithmetic would wrap.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "<html>no picture here</html>"},
        {"empty", ""},
        {"png signature only", png.substr(0, 8)},
        {"jpeg signature only", jpeg.substr(0, 3)},
        {"tiff signature only", tiff.substr(0, 4)},
        {"big-endian tiff signature only", std::string("MM\0*", 4)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
        {"truncated tiff", tiff.substr(0, tiff.size() / 2)},
        {"tiff strip past the end", withTiffTag(tiff, 273, uint32_t(tiff.size()) + 1000)},
        {"png failing its checksum", pngWithBadPixels},
        {"png claiming 100000x100000", withPngSize(png, 100000, 100000)},
        {"jpeg claiming 65000x65000", withJpegSize(jpeg, 65000, 65000)},
        {"tiff claiming 100000x100000", withTiffSize(tiff, 100000, 100000)},
        // Within the pixel cap, but more pixels than these few bytes can code.
        {"png claiming 4096x4096", withPngSize(png, 4096, 4096)},
        {"jpeg claiming 4096x4096", withJpegSize(jpeg, 4096, 4096)},
        {"png claiming 0x120", withPngSize(png, 0, 120)},
        {"jpeg claiming 0x120", withJpegSize(jpeg, 0, 120)},
        {"tiff claiming 160x0", withTiffSize(tiff, 160, 0)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Image::fromData(c.bytes)) << c.name;
}

TEST(ImageTest, ThreadsDecodeAndEncodeAtTheSameTime)
{
    auto image = gradient(48, 32);
    std::vector<std::string> files;
    for (const Encoding& encoding : encodings)
        files.push_back(encoding.encode(*image));
    // Decoded once on this thread beforehand, so JPEG's loss is already part of what the threads
    // compare with.
    std::vector<std::vector<uint8_t>> expected;
    for (const std::string& file : files)
        expected.push_back(Image::fromData(file)->rgba());

    std::vector<std::thread> threads;
    // One counter per thread, so the threads need no lock; files and expected are just read while
    // they run.
    std::vector<int> mismatches(4, 0);
    // t is captured by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (size_t f = 0; f < files.size(); ++f) {
                    auto decoded = Image::fromData(files[f]);
                    // The null check comes first, so a failed decode is counted and not
                    // dereferenced.
                    if (!decoded || decoded->rgba() != expected[f] || encodings[f].encode(*decoded).empty())
                        ++mismatches[t];
                }
        });
    // Joining comes before mismatches is read, and a std::thread destroyed while still joinable
    // would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
