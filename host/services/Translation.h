#pragma once

#include "platform/text/Translatable.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillo {

// The host's own text in the user's language: the translation of the English `source` in the
// catalog (share/locale/LL/LC_MESSAGES/quillo.mo) of the first of the user's AppleLanguages
// that the host speaks, chosen as the plug-ins choose theirs; `source` itself for English, or
// when the catalog has no translation. xgettext finds the texts by the name tr.
std::string tr(std::string_view source);

// The same, each "{}" of the translation replaced in turn by the next of the values:
// tr("Looking for the lyrics of {} ...", {title}).
std::string tr(std::string_view source, std::initializer_list<std::string_view> values);

using platform::N_;

}  // namespace quillo
