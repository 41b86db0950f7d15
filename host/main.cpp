/*
 * Hands the arguments to the command and returns its exit code.
 */
#include "cli/QuilloCommand.h"

int main(int argc, char** argv) { return quillo::cli::run(argc, argv); }
