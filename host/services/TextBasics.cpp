#include "trv/HostStringServices.h"

namespace quillo {

const std::string& spaceString() {
    static const std::string space(" ");
    return space;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace quillo
