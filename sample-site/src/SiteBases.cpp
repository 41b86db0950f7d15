/*
 * Writes the sites' addresses from one port number, told apart by host name alone; the lyrics base
 * is built on its host and the host on its domain, so a change to the domain reaches all three.
 */
#include "SiteBases.h"

namespace sample_site {

SiteBases::SiteBases(uint16_t port) : port_(std::to_string(port)) {}

std::string SiteBases::lyricsBase() const { return "http://" + lyricsHost(); }

std::string SiteBases::lyricsHost() const { return "www." + lyricsDomain(); }

std::string SiteBases::lyricsDomain() const { return "qianqian.localhost:" + port_; }

std::string SiteBases::chartBase() const { return "http://music.localhost:" + port_; }

std::string SiteBases::imageBase() const { return "http://img.localhost:" + port_; }

std::string SiteBases::lrclibBase() const { return "http://lrclib.localhost:" + port_; }

}  // namespace sample_site
