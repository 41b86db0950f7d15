# Turns every file below DATA_DIR into a byte array of OUTPUT, so the site needs no source tree
# at run time. Run with: cmake -DDATA_DIR=... -DOUTPUT=... -P EmbedData.cmake
file(GLOB_RECURSE files RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(SORT files)

set(arrays "")
set(entries "")
set(index 0)
foreach(name ${files})
  file(READ ${DATA_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(file${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Generated from sample-site/data by EmbedData.cmake; edit the data files instead.
#include \"EmbeddedData.h\"

#include <map>

namespace sample_site {
namespace {
${arrays}}  // namespace

std::string_view embeddedFile(std::string_view name) {
    static const std::map<std::string_view, std::string_view> files = {
${entries}    };
    auto found = files.find(name);
    return found == files.end() ? std::string_view() : found->second;
}

}  // namespace sample_site
")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
