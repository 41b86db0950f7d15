#pragma once

#include <string>
#include <string_view>

// The markup part (libquillo-markup.so, libxml2's HTML parser), which flattenHTML loads the first
// time a page is read: only the plug-ins read pages. Sets *text to the html's text content.
extern "C" void quillo_markup_flattenHTML(std::string_view html, std::string* text);
