// The program's own command-line options. Arguments it does not know are
// left to the toolkit.
#pragma once

#include <optional>
#include <string>

struct ProgramOptions {
    std::optional<std::string> remote; // --remote [ADDRESS:]PORT
};

// Nothing, with the reason, when an option of the program's is malformed.
std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem);

// One line on the options, for a malformed command line.
const char *programUsage();
