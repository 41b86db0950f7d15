/*
 * Gives the plug-in keys for name, version and description their text.
 */
#include "trv/TRVPlugInKeys.h"

const char* const TRVPlugInName = "name";
const char* const TRVPlugInVersion = "version";
const char* const TRVPlugInDescription = "description";
