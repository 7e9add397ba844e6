// The program's own command-line options. Every other argument is left to
// the toolkit, which takes its own (-platform and the like).
#pragma once

#include <optional>
#include <string>

struct ProgramOptions {
    std::optional<std::string> remote; // --remote [ADDRESS:]PORT
    std::string remoteFiles = ".";     // --remote-files DIR: the folder the remote settings files are in
    int remoteIdleSeconds = 600;       // --remote-idle SECONDS: a silent client is let go then; 0 never
    std::string logReadingsFile;       // --log-readings FILE: log the readings there from the start
};

// The options in argv; nullopt, with *problem saying why, when one is malformed.
std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem);

// One line on the options, for a malformed command line.
const char *programUsage();
