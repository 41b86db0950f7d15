// lrc-generate LINES FILE: writes a generated LRC text of LINES lines to FILE.
#include "LrcGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    char* end = nullptr;
    const unsigned long long lines = argc == 3 ? std::strtoull(argv[1], &end, 10) : 0;
    // The argument count is tested first because end is still null when it is wrong. Text without
    // digits leaves end at the start, and 12x leaves it on the x.
    if (argc != 3 || end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "usage: lrc-generate LINES FILE\n");
        return 2;
    }
    const std::string text = bench::generateLrc(lines);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Writes are buffered, so a full disk may show only here; a failed open is caught here too.
    if (!file.flush()) {
        std::fprintf(stderr, "lrc-generate: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
