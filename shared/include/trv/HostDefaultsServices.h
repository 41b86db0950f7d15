#pragma once

// User-defaults services that the host application adds (defined in host/services).

#include <string>

namespace quillo {

// The user's regular and ideographic lyrics fonts, "Family Size", read afresh on every call.
std::string lyricsFont();
std::string lyricsIdeoFont();

// The three greeting flags, kept in the user defaults and persisted in the defaults file.
bool senseBirthdayBlessed();
void setSenseBirthdayBlessed(bool blessed);
bool senseChineseNewYearBlessed();
void setSenseChineseNewYearBlessed(bool blessed);
bool senseGregorianNewYearBlessed();
void setSenseGregorianNewYearBlessed(bool blessed);

}  // namespace quillo
