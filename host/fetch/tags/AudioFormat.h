#pragma once

namespace quillo::fetch {

// The formats whose tags lyrics are embedded into.
enum class AudioFormat { mp3, flac, oggVorbis, opus, mp4 };

}  // namespace quillo::fetch
