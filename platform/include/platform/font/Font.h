#pragma once

#include "platform/font/WidthMemo.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// A scalable font at a size in points (72 dpi): found with fontconfig, loaded with FreeType,
// text set with HarfBuzz. Fonts are made once per description and shared by the whole process.
class Font {
public:
    // The font for a description "Family Size" (see FontDescription). A family that is not
    // installed gives fontconfig's closest match; none only when no font can be loaded at all.
    static std::shared_ptr<const Font> named(std::string_view description);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The family that was loaded, which differs from the one asked for after a fallback.
    const std::string& family() const { return family_; }
    float pointSize() const { return pointSize_; }

    // The distance from the lowest descender to the highest ascender, in points.
    float lineHeight() const { return lineHeight_; }

    // The advance of the UTF-8 text set on one line, in points. Malformed bytes are measured
    // as replacement characters. A line's width is remembered: views and layout queries measure
    // the same lines again and again.
    float width(std::string_view text) const;

private:
    struct Handles;
    Font(std::unique_ptr<Handles> handles, std::string family, float pointSize, float lineHeight);
    static std::shared_ptr<const Font> load(std::string_view description);

    float shapedWidth(std::string_view text) const;

    std::unique_ptr<Handles> handles_;
    std::string family_;
    float pointSize_;
    float lineHeight_;
    // FreeType faces are not safe to use from two threads at once; the widths share the lock.
    mutable std::mutex mutex_;
    mutable WidthMemo widths_;
};

}  // namespace platform
