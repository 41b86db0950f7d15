#pragma once

#include <string>
#include <vector>

// The base of both plug-in controllers.
class TRVRetriever {
public:
    // A new list of the three warning texts: simplified Chinese, traditional Chinese, English.
    static std::vector<std::string> warnningStrings();

    // The warning text in the wording of the current country code (read afresh).
    static std::string lyricsWatermarkWarningString();
};
