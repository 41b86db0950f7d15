/*
 * Supplies the deletion notices, either as the full list that lyrics parsing replaces with spaces
 * or as the single one for the system language.
 */
#include "trv/TRVRetriever.h"

#include "trv/TRVSense.h"

#include <string_view>

namespace {

// Simplified Chinese, traditional Chinese, English.
constexpr std::string_view warnings[] = {
    "请务必于下载后的24小时以内删除本歌词",
    "請務必於下載後的24小時以內刪除本歌詞",
    "MUST DELETE this lyrics within 24 hours after download",
};

}  // namespace

std::vector<std::string> TRVRetriever::warnningStrings() {
    return std::vector<std::string>(std::begin(warnings), std::end(warnings));
}

std::string TRVRetriever::lyricsWatermarkWarningString() {
    // Codes other than 1 and 2 get English, so 7 (ja) does too.
    switch (TRVSense::sharedInstance().systemCountryCode()) {
        case 1: return std::string(warnings[0]);
        case 2: return std::string(warnings[1]);
        default: return std::string(warnings[2]);
    }
}
