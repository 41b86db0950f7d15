/*
 * Loads the network part on first use; if that throws, the next call tries again.
 */
#include "NetPart.h"

#include "platform/part/SharedPart.h"

namespace platform {

NetPart& NetPart::loaded() {
    static NetPart* const part = SharedPart::named("net").function<decltype(quillo_net_part)>("quillo_net_part")();
    return *part;
}

}  // namespace platform
