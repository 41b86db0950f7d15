/*
 * Supplies the site's base URL and the names to be taken out of lyrics, from the user defaults or
 * else from built-in values. Without a stored list, vendorNames joins two fixed names with the
 * four that addressNames cuts from the current base URL, so they follow a changed address. The
 * cutting works on plain text views, from base to host to domain to brand.
 */
#include "MercurySettings.h"

#include "MercuryConstants.h"
#include "MercurySettingTable.h"
#include "platform/settings/UserDefaults.h"

#include <algorithm>

namespace {

// "www.site.com:8080" from "http://www.site.com:8080/...".
std::string_view hostOf(std::string_view base) {
    if (const size_t scheme = base.find("://"); scheme != std::string_view::npos) base.remove_prefix(scheme + 3);
    return base.substr(0, base.find('/'));
}

// "www.site.com" from "www.site.com:8080"; an IPv6 literal keeps its brackets.
std::string_view hostNameOf(std::string_view host) {
    if (host.starts_with('[')) return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

bool isAddressLiteral(std::string_view hostName) {
    return hostName.starts_with('[') ||
           (!hostName.empty() && std::all_of(hostName.begin(), hostName.end(), [](char c) {
                return (c >= '0' && c <= '9') || c == '.';
            }));
}

// Cutting the first label off a host of two labels would leave its top-level suffix ("com"),
// which would then be replaced in every lyric line that holds it.
std::string_view domainOf(std::string_view host) {
    const std::string_view hostName = hostNameOf(host);
    if (std::count(hostName.begin(), hostName.end(), '.') < 2) return host;
    return host.substr(host.find('.') + 1);
}

}  // namespace

std::string MercurySettings::urlBase() {
    const auto& setting = mercury::settings::urlBase;
    return platform::UserDefaults::standard().string(std::string(setting.key)).value_or(std::string(setting.fallback));
}

std::vector<std::string> MercurySettings::vendorNames() {
    const auto& defaults = platform::UserDefaults::standard();
    const std::string key(mercury::settings::vendorNames.key);
    // A stored array replaces the defaults entirely, even when it is empty; a value of another
    // kind is passed over.
    if (const auto names = defaults.value(key); names && names->is_array()) return defaults.stringArray(key);
    std::vector<std::string> names{std::string(TRV_MERCURY_VENDOR_ZH_0), std::string(TRV_MERCURY_VENDOR_ZH_1)};
    for (std::string& name : addressNames(urlBase())) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> MercurySettings::addressNames(std::string_view base) {
    const std::string_view host = hostOf(base);
    if (isAddressLiteral(hostNameOf(host))) return {std::string(base), std::string(host), "", ""};
    const std::string_view domain = domainOf(host);
    // The ":" matters for a host without dots: "localhost:8080" gives "localhost".
    const std::string_view brand = domain.substr(0, domain.find_first_of(".:"));
    return {std::string(base), std::string(host), std::string(domain), std::string(brand)};
}
