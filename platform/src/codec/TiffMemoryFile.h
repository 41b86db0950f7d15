#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <tiffio.h>

namespace platform {

// A libtiff file over bytes in memory, through TIFFClientOpenExt. Its errors and warnings go to
// handlers of this file alone, which stay quiet: a bad file is a result, not a message.
class TiffMemoryFile {
public:
    // Opens the bytes (kept by the caller) for reading; none when libtiff refuses them.
    static std::unique_ptr<TiffMemoryFile> forReading(std::string_view bytes);

    // Opens an empty file for writing, little endian.
    static std::unique_ptr<TiffMemoryFile> forWriting();

    TiffMemoryFile(const TiffMemoryFile&) = delete;
    TiffMemoryFile& operator=(const TiffMemoryFile&) = delete;
    ~TiffMemoryFile();

    TIFF* tiff() const { return tiff_; }

    // Closes the file and gives the bytes written to it.
    std::string close();

private:
    TiffMemoryFile() = default;
    bool open(const char* mode);
    std::string_view contents() const { return writing_ ? std::string_view(output_) : input_; }

    static tmsize_t read(thandle_t file, void* buffer, tmsize_t size);
    static tmsize_t write(thandle_t file, void* buffer, tmsize_t size);
    static toff_t seek(thandle_t file, toff_t offset, int whence);
    static toff_t size(thandle_t file);

    std::string_view input_;
    std::string output_;
    bool writing_ = false;
    uint64_t position_ = 0;
    TIFF* tiff_ = nullptr;
};

}  // namespace platform
