/*
 * Asks fontconfig for the scalable font nearest to a family name and returns its file, face index
 * and actual family. The match may be a substitute, so the family is read from the result rather
 * than copied from the request.
 */
#include "platform/font/FontFile.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {
namespace {

struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

Pattern requestFor(std::string_view family) {
    Pattern request(FcPatternCreate());
    if (!request) {
        return request;
    }
    // The family is added as a plain value, not parsed as a fontconfig name, so that characters
    // such as ':' or '-' in a setting mean nothing special.
    if (!family.empty()) {
        // fontconfig needs a terminated string, which a string_view does not promise.
        const std::string name(family);
        FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    // The configuration's rules and then the defaults must complete the request before FcFontMatch
    // is called.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    return request;
}

}  // namespace

std::optional<FontFile> FontFile::match(std::string_view family) {
    const Pattern request = requestFor(family);
    if (!request) {
        return std::nullopt;
    }
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* path = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &path) != FcResultMatch) {
        return std::nullopt;
    }
    FontFile file;
    // The string belongs to the pattern, so it is copied before found is released.
    file.path = reinterpret_cast<const char*>(path);
    // The index selects one face in a file that holds several.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &file.index);
    FcChar8* foundFamily = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) == FcResultMatch) {
        file.family = reinterpret_cast<const char*>(foundFamily);
    }
    return file;
}

}  // namespace platform
