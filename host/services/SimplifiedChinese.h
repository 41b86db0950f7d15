#pragma once

#include <unicode/unistr.h>

namespace quillo {

// Makes the traditional Chinese characters of the text simplified, in place.
void makeSimplified(icu::UnicodeString& text);

}  // namespace quillo
