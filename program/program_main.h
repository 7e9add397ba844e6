// The program's composition root: reads the command line, then runs
// start-up with the operators and windows beside the panels attached.
#pragma once

// Returns the exit status: 0 after Quit and after --help or --version, 1 when
// another copy runs for the board, 2 for a command line the program does not
// take (or a remote address it cannot listen on), -1 when the toolkit or a
// panel cannot be started.
int ProgramMain(int argc, char **argv);
