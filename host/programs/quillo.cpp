// `quillo`: the table of commands, the help and `lrc`; every other command's program is run in
// its place.
#include "cli/QuilloCommand.h"

int main(int argc, char** argv) { return quillo::cli::run(argc, argv, nullptr); }
