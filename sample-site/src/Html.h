#pragma once

#include <string>
#include <string_view>

namespace sample_site {

class Html {
public:
    // The text with &, <, > and " written as character entities, for element content and
    // attribute values alike.
    static std::string escape(std::string_view text);
    // The head of every page of the sites, up to and including "<body>".
    static std::string head(std::string_view title);
    // The end of every page.
    static const std::string& tail();
};

}  // namespace sample_site
