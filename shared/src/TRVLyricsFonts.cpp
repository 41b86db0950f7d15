/*
 * Builds the pair of lyrics fonts anew on each call, caching nothing here.
 */
#include "trv/TRVLyricsFonts.h"

#include "trv/HostDefaultsServices.h"

TRVLyricsFonts TRVLyricsFonts::current() { return {quillo::lyricsFont(), quillo::lyricsIdeoFont()}; }
