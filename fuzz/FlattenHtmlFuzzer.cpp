// Markup removal over anything a result page cell may hold. The cells come from decoded pages,
// so a UTF-8 cell must give UTF-8 text; other bytes only must not hurt.
#include "FuzzCheck.h"
#include "trv/HostStringServices.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string text = quillo::flattenHTML(html);
    if (fuzz::isUTF8(html)) fuzz::require(fuzz::isUTF8(text), "the flattened text of UTF-8 is UTF-8");
    quillo::trim(text);
    return 0;
}
