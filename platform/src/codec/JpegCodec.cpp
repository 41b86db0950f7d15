#include "JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "ImageSize.h"

namespace platform {

namespace {

// libjpeg's error manager, extended with where to jump back to.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings stay quiet, except running out of data: libjpeg would pad a truncated file with
// grey and call it decoded.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jumpBack(info);
}

void ignoreOutput(j_common_ptr) {}

void installErrorManager(ErrorManager& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = onMessage;
    errors.manager.output_message = ignoreOutput;
}

// libjpeg's state, released on every way out (destroying a never-created one does nothing).
template <typename Info>
struct Codec {
    Info info{};
    ErrorManager errors;
    Codec()
    {
        installErrorManager(errors);
        info.err = &errors.manager;
    }
    ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&info)); }
};

// Each step below holds only plain data between its setjmp and libjpeg's longjmp.

bool readHeader(jpeg_decompress_struct* info, ErrorManager* errors, std::string_view bytes)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(info, TRUE);
    bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(info);
    return true;
}

bool readPixels(jpeg_decompress_struct* info, ErrorManager* errors, uint8_t* pixels)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_start_decompress(info);
    size_t stride = size_t{info->output_width} * 4;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + info->output_scanline * stride;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// Adobe's CMYK files store the inks inverted, which is what libjpeg reports for them.
void cmykToRGBA(std::vector<uint8_t>& pixels, bool inverted)
{
    for (size_t at = 0; at < pixels.size(); at += 4) {
        unsigned k = inverted ? pixels[at + 3] : 255u - pixels[at + 3];
        for (size_t channel = 0; channel < 3; ++channel) {
            unsigned ink = inverted ? pixels[at + channel] : 255u - pixels[at + channel];
            pixels[at + channel] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
        pixels[at + 3] = 255;
    }
}

// Where jpeg_mem_dest keeps its buffer; outside the jumping frame so it can be freed after an error.
struct Output {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Output() { std::free(buffer); }
};

bool writePixels(jpeg_compress_struct* info, ErrorManager* errors, const Image* image, int quality,
                 Output* output)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, &output->buffer, &output->size);
    info->image_width = image->width();
    info->image_height = image->height();
    info->input_components = 4;
    info->in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    size_t stride = size_t{image->width()} * 4;
    while (info->next_scanline < info->image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image->rgba().data()) + info->next_scanline * stride;
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

// Whether the bytes could code a picture of this size: every 8x8 block of it takes at least one
// bit (its first coefficient's code), so a few bytes cannot stand for millions of pixels.
bool couldHold(std::string_view bytes, uint64_t width, uint64_t height)
{
    return ((width + 7) / 8) * ((height + 7) / 8) <= uint64_t{bytes.size()} * 8;
}

}  // namespace

bool JpegCodec::hasSignature(std::string_view bytes)
{
    return bytes.starts_with("\xff\xd8\xff");
}

std::shared_ptr<const Image> JpegCodec::decode(std::string_view bytes)
{
    Codec<jpeg_decompress_struct> jpeg;
    jpeg_decompress_struct& info = jpeg.info;
    if (!readHeader(&info, &jpeg.errors, bytes) || !image::isAcceptedSize(info.output_width, info.output_height) ||
        !couldHold(bytes, info.output_width, info.output_height))
        return nullptr;
    std::vector<uint8_t> pixels(size_t{info.output_width} * info.output_height * 4);
    if (!readPixels(&info, &jpeg.errors, pixels.data()))
        return nullptr;
    if (info.out_color_space == JCS_CMYK)
        cmykToRGBA(pixels, info.saw_Adobe_marker);
    return Image::fromRGBA(info.output_width, info.output_height, std::move(pixels));
}

std::string JpegCodec::encode(const Image& image, int quality)
{
    Codec<jpeg_compress_struct> jpeg;
    Output output;
    if (!writePixels(&jpeg.info, &jpeg.errors, &image, std::clamp(quality, 1, 100), &output))
        return {};
    return std::string(reinterpret_cast<const char*>(output.buffer), output.size);
}

}  // namespace platform
