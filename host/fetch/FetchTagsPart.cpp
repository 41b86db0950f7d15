/*
 * Gets the tags part from its shared library on the first call and keeps the pointer for later
 * ones.
 */
#include "fetch/FetchTagsPart.h"

#include "platform/part/SharedPart.h"

namespace quillo::fetch {

FetchTagsPart& FetchTagsPart::loaded() {
    static FetchTagsPart* const part =
        platform::SharedPart::named("fetch-tags").function<decltype(quillo_fetch_tags_part)>("quillo_fetch_tags_part")();
    return *part;
}

}  // namespace quillo::fetch
