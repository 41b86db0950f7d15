#pragma once

#include <string_view>

namespace sample_site {

// The bytes of a file of sample-site/data, by its path below that folder ("lrc/wanfeng.lrc");
// empty when there is no such file. Embedded at build time.
std::string_view embeddedFile(std::string_view name);

}  // namespace sample_site
