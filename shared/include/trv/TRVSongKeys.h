/*
 * Declares the dictionary keys as constant pointers to constant C strings, without their texts.
 * Because they have external linkage, exactly one source file must define each key used, and code
 * on both sides of the dictionary shares that definition.
 */
#pragma once

// Keys of a song's property dictionary, under which the host describes a track.
extern const char* const TRV_SONG_KEY_NAME;
extern const char* const TRV_SONG_KEY_LOCALIZED_NAMES;
extern const char* const TRV_SONG_KEY_ARTIST;
extern const char* const TRV_SONG_KEY_ALBUM;
extern const char* const TRV_SONG_KEY_LYRICS;
extern const char* const TRV_SONG_KEY_PATH;
extern const char* const TRV_SONG_KEY_URL;
extern const char* const TRV_SONG_KEY_CONTAINED_URL;
extern const char* const TRV_SONG_KEY_ARTIST_URL;
extern const char* const TRV_SONG_KEY_ALBUM_URL;
extern const char* const TRV_SONG_KEY_ARTWORK;
extern const char* const TRV_SONG_KEY_ARTWORKS;
extern const char* const TRV_SONG_KEY_DURATION;
extern const char* const TRV_SONG_KEY_RATING;
extern const char* const TRV_SONG_KEY_YEAR;
