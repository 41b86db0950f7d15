/*
 * Lets libtiff read and write a TIFF held in memory by giving it callbacks in place of a real
 * file. The TiffMemoryFile itself is the handle passed to them, and read, write and seek share its
 * one position. After writing, close() must be called to get the finished bytes; the destructor
 * closes a file that is still open but returns nothing.
 */
#include "TiffMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/image/Image.h"

namespace platform {

namespace {

// Far beyond any image within the pixel cap; a seek past it is a broken file.
constexpr uint64_t largestFile = Image::maxPixelCount * 16;

int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;  // handled: libtiff's process-wide handlers are not called
}

int closeNothing(thandle_t)
{
    return 0;
}

// Returning 0 tells libtiff that mapping is unavailable, so it goes through read and seek.
int mapNothing(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// Needed only during the open call, since libtiff copies the settings into the TIFF it opens.
struct OpenOptions {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    OpenOptions()
    {
        TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
        // No single buffer bigger than a whole RGBA image within the cap.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(Image::maxPixelCount * 4));
    }
    ~OpenOptions() { TIFFOpenOptionsFree(options); }
};

}  // namespace

std::unique_ptr<TiffMemoryFile> TiffMemoryFile::forReading(std::string_view bytes)
{
    std::unique_ptr<TiffMemoryFile> file(new TiffMemoryFile);
    file->input_ = bytes;
    if (!file->open("r"))
        return nullptr;
    return file;
}

std::unique_ptr<TiffMemoryFile> TiffMemoryFile::forWriting()
{
    std::unique_ptr<TiffMemoryFile> file(new TiffMemoryFile);
    // Set before opening, because libtiff already writes the header then and write refuses while
    // this is false.
    file->writing_ = true;
    // The "l" asks for little-endian output whatever the host.
    if (!file->open("wl"))
        return nullptr;
    return file;
}

TiffMemoryFile::~TiffMemoryFile()
{
    if (tiff_)
        TIFFClose(tiff_);
}

bool TiffMemoryFile::open(const char* mode)
{
    OpenOptions options;
    tiff_ = TIFFClientOpenExt("memory", mode, this, read, write, seek, closeNothing, size, mapNothing,
                              unmapNothing, options.options);
    return tiff_ != nullptr;
}

std::string TiffMemoryFile::close()
{
    // Closing can still flush data through write, so output_ is complete only afterwards. The
    // pointer is then cleared to keep the destructor from closing it twice.
    TIFFClose(tiff_);
    tiff_ = nullptr;
    return std::move(output_);
}

tmsize_t TiffMemoryFile::read(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TiffMemoryFile*>(handle);
    std::string_view contents = file->contents();
    // A seek may leave the position past the end; that reads as end of file, and the subtraction
    // below cannot wrap.
    if (size < 0 || file->position_ >= contents.size())
        return 0;
    size_t taken = std::min<uint64_t>(size_t(size), contents.size() - file->position_);
    std::memcpy(buffer, contents.data() + file->position_, taken);
    file->position_ += taken;
    return tmsize_t(taken);
}

tmsize_t TiffMemoryFile::write(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<TiffMemoryFile*>(handle);
    if (!file->writing_ || size < 0 || file->position_ + uint64_t(size) > largestFile)
        return -1;
    try {
        uint64_t end = file->position_ + uint64_t(size);
        // Writes inside the existing bytes overwrite them and never shrink the file. After a seek
        // past the end the gap is filled with zeros: 4 bytes at position 12 of an 8-byte file make
        // it 16 long.
        if (end > file->output_.size())
            file->output_.resize(end);
    } catch (const std::bad_alloc&) {
        return -1;  // nothing may unwind through libtiff
    }
    std::memcpy(file->output_.data() + file->position_, buffer, size_t(size));
    file->position_ += uint64_t(size);
    return size;
}

toff_t TiffMemoryFile::seek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TiffMemoryFile*>(handle);
    uint64_t base = whence == SEEK_CUR ? file->position_ : whence == SEEK_END ? file->contents().size() : 0;
    uint64_t position = base + offset;  // wraps like the signed offsets libtiff means
    // This one test refuses both directions: going back 10 from position 4 wraps to a huge number.
    // The old position is kept on failure.
    if (position > largestFile)
        return toff_t(-1);
    file->position_ = position;
    return position;
}

toff_t TiffMemoryFile::size(thandle_t handle)
{
    return static_cast<TiffMemoryFile*>(handle)->contents().size();
}

}  // namespace platform
