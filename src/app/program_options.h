// The program's command line. Qt's own arguments (-platform, -style and the
// like) are accepted and left in argv for the toolkit; anything else that is
// not an option below is refused.
#pragma once

#include <optional>
#include <string>

struct ProgramOptions {
    enum class Request { Run, ShowHelp, ShowVersion };
    Request request = Request::Run;
    std::optional<std::string> remote; // --remote [ADDRESS:]PORT
    std::string remoteFiles = ".";     // --remote-files DIR: the folder the remote settings files are in
    bool remoteAnyUser = false;        // --remote-any-user: loopback clients of every user are served
    bool announce = true;              // --no-announce: no DNS-SD announcement of the remote port
    int remoteIdleSeconds = 600; // --remote-idle SECONDS: a client ending no line is let go then; 0 never
    int remoteClients = 8;       // --remote-clients N: remote clients served at once
    std::string logReadingsFile; // --log-readings FILE: log the readings there from the start
    std::string settingsFile = "settings.cfg"; // --settings FILE: restored at start, saved at the end
    std::string board;                       // --board SERIAL|DESCRIPTION: the one board to open; empty: any
    std::optional<std::string> virtualBoard; // --virtual-board BOARD[,BOARD]: as VORX_VIRTUAL_BOARD
    std::optional<std::string> busLog;       // --bus-log FILE: as VORX_BUS_LOG
    std::optional<std::string> busVcd;       // --bus-vcd FILE: as VORX_BUS_VCD
};

// The options in argv; nullopt, with *problem saying why, when the command
// line is not one the program takes.
std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem);

// The usage line, for a command line the program does not take.
const char *programUsage();

// The usage line and one line for each option, for --help.
std::string programHelp();

// The program's name and version, for --version.
std::string programVersion();
