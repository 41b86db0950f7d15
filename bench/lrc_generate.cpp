// lrc-generate [--script mixed|latin|chinese] LINES FILE: writes a generated LRC text of LINES
// lines to FILE, its lyrics in both scripts (the default) or in one.
#include "LrcGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Names match whole and in lower case only; any other gives nullopt, which main answers with the
// usage message.
std::optional<bench::Script> scriptNamed(const char* name) {
    if (std::strcmp(name, "mixed") == 0) return bench::Script::mixed;
    if (std::strcmp(name, "latin") == 0) return bench::Script::latin;
    if (std::strcmp(name, "chinese") == 0) return bench::Script::chinese;
    return std::nullopt;
}

// Gives exit status 2 for bad arguments, apart from the 1 of a failed write.
int usage() {
    std::fprintf(stderr, "usage: lrc-generate [--script mixed|latin|chinese] LINES FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<bench::Script> script = bench::Script::mixed;
    int first = 1;
    // With "--script latin 1000 a.lrc" argc is 5 and first becomes 3, so the check below sees 5 ==
    // 3 + 2; without the option it is 3 == 1 + 2.
    if (argc == 5 && std::strcmp(argv[1], "--script") == 0) {
        script = scriptNamed(argv[2]);
        first = 3;
    }
    if (!script || argc != first + 2) return usage();
    char* end = nullptr;
    const unsigned long long lines = std::strtoull(argv[first], &end, 10);
    // Refuses text with no leading number and trailing characters, as in "10x".
    if (end == argv[first] || *end != '\0') return usage();
    const std::string text = bench::generateLrc(lines, 1, *script);
    std::ofstream file(argv[first + 1], std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open or write leaves the stream failed, so this one check after flushing covers
    // both.
    if (!file.flush()) {
        std::fprintf(stderr, "lrc-generate: cannot write %s\n", argv[first + 1]);
        return 1;
    }
    return 0;
}
