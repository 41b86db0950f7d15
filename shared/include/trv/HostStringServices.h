#pragma once

// String services that the host application adds to the platform. Declared here, defined by the
// host (host/services); every program that links the shared library links the definitions too.

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// The bytes as text in the sites' Chinese encoding (GB18030), as UTF-8. None or an empty text
// means the bytes could not be read.
std::optional<std::string> stringWithChineseEncoding(std::string_view bytes);

// Traditional Chinese characters made simplified; everything else kept.
std::string convertToSimplifiedChinese(std::string_view text);

// The text encoded in GB18030 with every byte outside RFC 3986's unreserved set percent-escaped.
std::string stringByAddingPercentEscapesUsingChineseEncoding(std::string_view text);

// The text with white space and line breaks cut at both ends.
std::string trim(std::string_view text);

// The text with markup removed and character entities decoded.
std::string flattenHTML(std::string_view html);

// One space, " ".
const std::string& spaceString();

// The empty string.
const std::string& emptyString();

// Whether the text begins with the prefix (exact, case-sensitive).
bool startsWith(std::string_view text, std::string_view prefix);

// Whether the text holds a CJK ideograph.
bool containsCJKIdeographs(std::string_view text);

// Width and height in points of the text set in the given fonts ("Family Size"): runs of CJK
// ideographs in the ideographic font, everything else in the regular font.
struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
};
TextSize textSize(std::string_view text, const std::string& font, const std::string& ideographicFont);

// The height of textSize, without setting the text: the layout queries that need only heights
// leave the lines unshaped.
float textHeight(std::string_view text, const std::string& font, const std::string& ideographicFont);

// The normal form in which titles and artists are compared.
std::string uniform(std::string_view text);

// Whether the text contains the part (exact search).
bool contains(std::string_view text, std::string_view part);

}  // namespace quillo
