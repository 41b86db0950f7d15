#pragma once

#include <cstdint>
#include <string>

namespace sample_site {

// The addresses of the three sites on one port, as pages and LRC texts write them.
class SiteBases {
public:
    explicit SiteBases(uint16_t port);

    std::string lyricsBase() const;    // "http://www.qianqian.localhost:PORT"
    std::string lyricsHost() const;    // "www.qianqian.localhost:PORT"
    std::string lyricsDomain() const;  // "qianqian.localhost:PORT"
    std::string chartBase() const;     // "http://music.localhost:PORT"
    std::string imageBase() const;     // "http://img.localhost:PORT"
    std::string lrclibBase() const;    // "http://lrclib.localhost:PORT"

private:
    std::string port_;
};

}  // namespace sample_site
