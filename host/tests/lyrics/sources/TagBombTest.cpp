// Tags made by hand to unpack to far more than any lyrics: TagLib must never be given them.
#include "TrackFiles.h"
#include "lyrics/sources/TagSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using quillo::lyrics::LyricsLookup;
using quillo::lyrics::TagSource;
using quillo::lyrics::TrackInfo;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr size_t MiB = 1 << 20;

// ThreadSanitizer's shadow memory grows with every byte the process touches, so its peaks are
// not the reader's; the refusals are checked all the same.
#if defined(__SANITIZE_THREAD__)
constexpr bool peaksAreTheReaders = false;
#else
constexpr bool peaksAreTheReaders = true;
#endif

// Four bytes of seven bits each, the top bit left clear: 300 is 2 * 128 + 44 and becomes 00 00 02
// 2C. Sizes from 2^28 on lose their high bits, so a tag made here must stay below 256 MiB.
std::string synchsafe(size_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F), static_cast<char>((n >> 7) & 0x7F),
            static_cast<char>(n & 0x7F)};
}

// Uses all eight bits of each byte, unlike synchsafe: 300 becomes 00 00 01 2C. The braces list
// single characters, so zero bytes stay in the string.
std::string bigEndian(uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// An ID3v2.4 frame; flags 0x09 is compressed with a data-length indicator.
std::string frame(const std::string& id, const std::string& body, char flags = 0) {
    // The size covers the body alone, not the ten header bytes. The zero flag byte is added as a
    // char, because the literal "\0" would add nothing.
    return id + synchsafe(body.size()) + '\0' + flags + body;
}

// The length of 6 is given because the literal holds zero bytes, at which the string would
// otherwise end. The size leaves out the tag's own ten bytes.
std::string tag(const std::string& frames) { return std::string("ID3\x04\0\0", 6) + synchsafe(frames.size()) + frames; }

// `bytes` of `fill` deflated, made a MiB at a time so that the test itself stays small.
std::string deflated(size_t bytes, char fill) {
    // Zeroed, so that zlib finds null allocator fields and uses its own allocator.
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::string chunk(MiB, fill);
    std::string out;
    std::string buffer(64 * 1024, '\0');
    for (size_t done = 0; done < bytes; done += chunk.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        stream.avail_in = static_cast<uInt>(std::min(chunk.size(), bytes - done));
        // Only the last chunk finishes the stream. 64 MiB takes 64 rounds, the last with Z_FINISH,
        // while 512 KiB takes a single round that reads half the chunk.
        const int flush = done + chunk.size() >= bytes ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// The literal is split because "e" is a hex digit and would be read as part of \x03. The length
// keeps the zero at the end.
const std::string usltHead("\x03" "eng\0", 5);  // UTF-8, a language, no description

std::string compressedUslt(size_t textBytes) {
    // The data length stands in front of the zlib stream. A run of one letter deflates to a small
    // fraction of its size, so the file stays small however large the text is.
    return frame("USLT", synchsafe(usltHead.size() + textBytes) + deflated(textBytes, 'x'), 0x09);
}

// Synchronised lyrics of `entries` empty texts, times in milliseconds.
std::string sylt(size_t entries) {
    std::string body("\x00" "eng\x02\x01\x00", 7);
    body.reserve(body.size() + entries * 5);
    // Five bytes an entry: the zero that ends an empty text, then the time. Two million entries
    // make a body of 10,000,007 bytes.
    for (size_t i = 0; i < entries; ++i) body += '\0' + bigEndian(static_cast<uint32_t>(i * 10));
    return frame("SYLT", body);
}

std::string uslt(const std::string& text) { return frame("USLT", usltHead + text); }

// Stops at nine because the "0" before the second is fixed.
std::string timedText() {
    std::string text;
    for (int second = 1; second < 10; ++second) text += "[00:0" + std::to_string(second) + ".00]line\n";
    return text;
}

// The highest resident size since the last reset, in bytes.
size_t peakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The value is given in kB, hence the factor; stoul skips the blanks after the colon.
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// Writing 5 sets the peak back to the current resident size. The temporary stream closes at the
// end of the statement, so the reset has happened on return.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Bytes this process has read through system calls.
size_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    size_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

class TagBomb : public testing::Test {
protected:
    // Puts the tag in front of the bytes of a plain tone. The tone stays in the folder as
    // tone.mp3, where a test can read it again.
    fs::path mp3(const std::string& name, const std::string& id3) {
        const fs::path audio = folder / name;
        EXPECT_TRUE(TrackFiles::makeAudio(folder / "tone.mp3"));
        TrackFiles::write(audio, id3 + TrackFiles::read(folder / "tone.mp3"));
        return audio;
    }

    std::optional<quillo::lyrics::FoundLyrics> lookUp(const fs::path& audio) {
        // Notes of an earlier lookup must go, since the tests expect exactly one. The source is
        // kept, and with it what it remembers of files already read.
        lookup = {};
        TrackInfo track;
        track.url = TrackFiles::fileURL(audio);
        return source.lyricsFor(track, lookup);
    }

    ScratchFolder folder;
    TagSource source;
    LyricsLookup lookup;
};

TEST_F(TagBomb, RefusesTagsThatUnpackBeyondTheBound) {
    // The tags are functions, so each is built only when its turn comes. The last two cases are
    // about sums: one frame of 150,000 entries has 750,007 bytes and three have about 2.25 MB, and
    // three texts of 1.5 MiB make 4.5 MiB.
    const struct {
        const char* name;
        std::function<std::string()> tag;
        const char* note;
    } cases[] = {
        {"inflates to 64 MiB", [] { return tag(uslt(timedText()) + compressedUslt(64 * MiB)); }, "USLT frame holds more"},
        {"two million entries", [] { return tag(sylt(2'000'000)); }, "SYLT frame holds more"},
        {"many synchronised frames", [] { return tag(sylt(150'000) + sylt(150'000) + sylt(150'000)); },
         "SYLT frames hold more"},
        {"many text frames", [] { return tag(uslt(std::string(1536 * 1024, 'x')) + uslt(std::string(1536 * 1024, 'y')) +
                                              uslt(std::string(1536 * 1024, 'z'))); },
         "text frames hold more"},
    };
    for (const auto& c : cases) {
        const fs::path audio = mp3("bomb.mp3", c.tag());
        // Done after the file is made, so building the tag does not count. The peak then starts at
        // the current size, and the difference is what the lookup added.
        resetPeak();
        const size_t before = peakResident();
        EXPECT_FALSE(lookUp(audio).has_value()) << c.name;
        // 32 MiB is half of what the first case would inflate to, so unpacking that frame whole
        // would fail here.
        if (peaksAreTheReaders) { EXPECT_LT(peakResident() - before, 32 * MiB) << c.name; }
        EXPECT_THAT(lookup.notes, ElementsAre(AllOf(HasSubstr("skipped the tags of " + audio.string()), HasSubstr(c.note))))
            << c.name;
    }
}

TEST_F(TagBomb, KeepsLyricsBesideACompressedFrameAndCoverArtWithinTheBound) {
    // The 13 bytes are an encoding, the MIME type with its zero, the picture type and an empty
    // description.
    const std::string picture = frame("APIC", std::string("\0image/png\0\x03\0", 13) + std::string(5 * MiB, 'p'));
    const fs::path audio = mp3("cover.mp3", tag(picture + compressedUslt(512 * 1024) + uslt(timedText())));
    const auto found = lookUp(audio);
    ASSERT_TRUE(found.has_value()) << testing::PrintToString(lookup.notes);
    EXPECT_EQ(found->origin, "ID3v2 USLT of " + audio.string());
}

TEST_F(TagBomb, ReadsAnUnchangedFileOnce) {
    const std::string picture = frame("APIC", std::string("\0image/png\0\x03\0", 13) + std::string(5 * MiB, 'p'));
    const fs::path audio = mp3("cover.mp3", tag(picture + uslt(timedText())));
    // The counter covers the whole process, so only the differences between readings mean
    // anything. The first lookup must read past the 5 MiB picture; the second may read a little,
    // such as /proc itself, but not the file again.
    const size_t first = bytesRead();
    ASSERT_TRUE(lookUp(audio).has_value());
    const size_t second = bytesRead();
    ASSERT_TRUE(lookUp(audio).has_value());
    const size_t third = bytesRead();
    EXPECT_GT(second - first, 5 * MiB);
    EXPECT_LT(third - second, 64 * 1024) << "read again though unchanged";
    // Leaving out the picture changes the size as well as the content, so the change can be
    // noticed even if the file's time looks the same.
    TrackFiles::write(audio, tag(uslt("[00:01.00]changed\n" + timedText())) + TrackFiles::read(folder / "tone.mp3"));
    const auto changed = lookUp(audio);
    ASSERT_TRUE(changed.has_value());
    // 18 is the length of the new first line with its line break.
    EXPECT_EQ(changed->text.text.substr(0, 18), "[00:01.00]changed\n");
}

}  // namespace
