#pragma once

#include <string>

namespace sample_site {

class SiteBases;

// The page at "/": the lyrics site's search form and links to the four region charts, for
// someone who opens the sample in a browser.
class IndexPage {
public:
    static std::string render(const SiteBases& bases);
};

}  // namespace sample_site
