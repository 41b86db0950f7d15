#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lyrics site as the user defaults describe it. Read afresh on every call, so a change of
// the settings takes effect at the next search.
class MercurySettings {
public:
    // TRV_MERCURY_URL_BASE: the setting MercuryURLBase when it is a text, else the default.
    static std::string urlBase();

    // The site names in the order they are replaced (TRV_MERCURY_VENDOR_ZH_0 ... EN_3): the
    // setting MercuryVendorNames when it is a list, else the two brand names followed by
    // addressNames(urlBase()). An empty name replaces nothing.
    static std::vector<std::string> vendorNames();

    // The four names of a base URL: the base itself, the host (with its port), the domain (the
    // host without its first label) and the brand (the domain's first label). A host of one or
    // two labels is its own domain; for an IP address the domain and the brand are empty.
    static std::vector<std::string> addressNames(std::string_view base);
};
