/*
 * Converts TIFF bytes to straight-alpha RGBA images and back, with a TiffMemoryFile standing in
 * for the file on disk. Decoding checks the size, allocates the pixels once, and lets plainSamples
 * choose who fills them: readPlainRows copies samples unchanged, while readAnyLayout has libtiff
 * render them and then undoes its premultiplied alpha. Encoding writes a layout that plainSamples
 * accepts, so an image written here is read back without any rounding.
 */
#include "TiffCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ImageSize.h"
#include "TiffMemoryFile.h"

namespace platform {

namespace {

// A tag the file lacks gives libtiff's default, or 0 where libtiff has none. Use it only for tags
// that hold a single 16-bit value.
uint16_t fieldOrDefault(TIFF* tiff, uint32_t tag)
{
    uint16_t value = 0;
    TIFFGetFieldDefaulted(tiff, tag, &value);
    return value;
}

// Samples per pixel of a plain 8-bit RGB (3) or straight-alpha RGBA (4) file in strips; 0 otherwise.
uint16_t plainSamples(TIFF* tiff)
{
    // Rows are later copied in file order without conversion, so any other orientation, sample
    // type or plane layout has to go to the renderer.
    if (TIFFIsTiled(tiff) || fieldOrDefault(tiff, TIFFTAG_BITSPERSAMPLE) != 8 ||
        fieldOrDefault(tiff, TIFFTAG_PHOTOMETRIC) != PHOTOMETRIC_RGB ||
        fieldOrDefault(tiff, TIFFTAG_PLANARCONFIG) != PLANARCONFIG_CONTIG ||
        fieldOrDefault(tiff, TIFFTAG_SAMPLEFORMAT) != SAMPLEFORMAT_UINT ||
        fieldOrDefault(tiff, TIFFTAG_ORIENTATION) != ORIENTATION_TOPLEFT)
        return 0;
    uint16_t samples = fieldOrDefault(tiff, TIFFTAG_SAMPLESPERPIXEL);
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (samples == 3 && extraCount == 0)
        return 3;
    // The count is tested before extra[0], because the pointer may be null when there are no extra
    // samples. Premultiplied alpha falls through to 0, since a plain copy would leave it
    // premultiplied.
    if (samples == 4 && extraCount == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA)
        return 4;
    return 0;
}

bool readPlainRows(TIFF* tiff, uint32_t width, uint32_t height, uint16_t samples, uint8_t* rgba)
{
    // TIFFReadScanline is given no buffer length, so libtiff's row size must equal that of the
    // line buffer: 300 bytes for 100 RGB pixels.
    if (TIFFScanlineSize64(tiff) != uint64_t{width} * samples)
        return false;
    std::vector<uint8_t> line(size_t{width} * samples);
    for (uint32_t row = 0; row < height; ++row) {
        if (TIFFReadScanline(tiff, line.data(), row, 0) < 0)
            return false;
        for (uint32_t x = 0; x < width; ++x, rgba += 4) {
            std::memcpy(rgba, &line[size_t{x} * samples], samples);
            if (samples == 3)
                rgba[3] = 255;
        }
    }
    return true;
}

// libtiff renders alpha premultiplied; images hold it straight.
void unpremultiply(uint8_t* pixel)
{
    // Alpha 0 would divide by zero, and at 255 the colours are already straight.
    unsigned alpha = pixel[3];
    if (alpha == 0 || alpha == 255)
        return;
    // Adding half of alpha rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128. A
    // colour greater than its alpha would pass 255, so it is capped: 200 at alpha 100 gives 510,
    // stored as 255.
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = uint8_t(std::min(255u, (pixel[channel] * 255u + alpha / 2) / alpha));
}

bool readAnyLayout(TIFF* tiff, uint32_t width, uint32_t height, uint8_t* rgba)
{
    char message[1024];
    TIFFRGBAImage renderer;
    // The 1 makes libtiff stop at the first read error, so a damaged file fails instead of giving
    // a partial picture.
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&renderer, tiff, 1, message))
        return false;
    // Must be set between Begin and Get; libtiff otherwise puts the bottom row first.
    renderer.req_orientation = ORIENTATION_TOPLEFT;
    // The raster is packed 32-bit ABGR words; the bytes are re-read below in any host order.
    bool rendered = TIFFRGBAImageGet(&renderer, reinterpret_cast<uint32_t*>(rgba), width, height);
    bool hasAlpha = renderer.alpha != 0;
    TIFFRGBAImageEnd(&renderer);
    if (!rendered)
        return false;
    for (uint8_t* pixel = rgba; pixel != rgba + size_t{width} * height * 4; pixel += 4) {
        uint32_t packed;
        // The word is copied out before its own four bytes are overwritten in R, G, B, A order.
        std::memcpy(&packed, pixel, 4);
        pixel[0] = uint8_t(TIFFGetR(packed));
        pixel[1] = uint8_t(TIFFGetG(packed));
        pixel[2] = uint8_t(TIFFGetB(packed));
        pixel[3] = uint8_t(TIFFGetA(packed));
        if (hasAlpha)
            unpremultiply(pixel);
    }
    return true;
}

bool writeRows(TIFF* tiff, const Image& image)
{
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Comes after the other tags because libtiff works out the default strip from the row size
    // they define.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    size_t stride = size_t{image.width()} * 4;
    // libtiff takes rows as writable buffers, so each goes through a copy of our own.
    std::vector<uint8_t> line(stride);
    for (uint32_t row = 0; row < image.height(); ++row) {
        std::memcpy(line.data(), image.rgba().data() + row * stride, stride);
        if (TIFFWriteScanline(tiff, line.data(), row, 0) < 0)
            return false;
    }
    // Written here rather than left to TIFFClose, which returns nothing and so could not report a
    // failure.
    return TIFFWriteDirectory(tiff);
}

}  // namespace

bool TiffCodec::hasSignature(std::string_view bytes)
{
    // The lengths are explicit because the signatures contain a NUL, which would otherwise cut
    // "MM\0*" down to "MM".
    return bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4));
}

std::shared_ptr<const Image> TiffCodec::decode(std::string_view bytes)
{
    auto file = TiffMemoryFile::forReading(bytes);
    if (!file)
        return nullptr;
    uint32_t width = 0, height = 0;
    TIFFGetField(file->tiff(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file->tiff(), TIFFTAG_IMAGELENGTH, &height);
    // Tested before the allocation, which takes 4 bytes for each pixel the header claims.
    if (!image::isAcceptedSize(width, height))
        return nullptr;
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    uint16_t samples = plainSamples(file->tiff());
    bool read = samples ? readPlainRows(file->tiff(), width, height, samples, rgba.data())
                        : readAnyLayout(file->tiff(), width, height, rgba.data());
    if (!read)
        return nullptr;
    return Image::fromRGBA(width, height, std::move(rgba));
}

std::string TiffCodec::encode(const Image& image)
{
    auto file = TiffMemoryFile::forWriting();
    if (!file || !writeRows(file->tiff(), image))
        return {};
    return file->close();
}

}  // namespace platform

