#include "services/markup/Markup.h"
#include "trv/HostStringServices.h"

#include "platform/part/SharedPart.h"

namespace quillo {

std::string flattenHTML(std::string_view html) {
    // The markup part is loaded when a page is first flattened: only the plug-ins read pages.
    static auto* const flatten = platform::SharedPart::named("markup").function<decltype(quillo_markup_flattenHTML)>(
        "quillo_markup_flattenHTML");
    std::string text;
    flatten(html, &text);
    return text;
}

}  // namespace quillo
