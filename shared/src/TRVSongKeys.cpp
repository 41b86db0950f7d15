/*
 * Holds the keys under which songWithProperties looks up song fields. A key's text may differ from
 * the field's name, as path is read from "Location" and duration from "Total Time", so code
 * filling such a dictionary should use these constants.
 */
#include "trv/TRVSongKeys.h"

const char* const TRV_SONG_KEY_NAME = "Name";
const char* const TRV_SONG_KEY_LOCALIZED_NAMES = "localizedNames";
const char* const TRV_SONG_KEY_ARTIST = "Artist";
const char* const TRV_SONG_KEY_ALBUM = "Album";
const char* const TRV_SONG_KEY_LYRICS = "lyrics";
const char* const TRV_SONG_KEY_PATH = "Location";
const char* const TRV_SONG_KEY_URL = "url";
const char* const TRV_SONG_KEY_CONTAINED_URL = "containedUrl";
const char* const TRV_SONG_KEY_ARTIST_URL = "artistUrl";
const char* const TRV_SONG_KEY_ALBUM_URL = "albumUrl";
const char* const TRV_SONG_KEY_ARTWORK = "artwork";
const char* const TRV_SONG_KEY_ARTWORKS = "artworks";
const char* const TRV_SONG_KEY_DURATION = "Total Time";
const char* const TRV_SONG_KEY_RATING = "Rating";
const char* const TRV_SONG_KEY_YEAR = "year";
