// One running copy of the program per board: a copy holds the guard named
// after the serial number of the board it drives (or is about to drive), and
// a board whose guard another copy holds is left to that copy. The board a
// copy asks for (--board) is kept here too, so that every connection, also
// after a replug, opens that board only. Safe from either thread: the link
// thread claims and tests guards as it opens and lists boards.
#pragma once

#include <string>

// The guard's name for a board: the program's guard name, a slash and the
// board's serial number (or the request, for a board not yet listed).
std::string boardGuardName(const std::string &serialNumber);

// The board this copy asks for: a serial number or a description; empty for
// the last board listed.
void setRequestedBoard(const std::string &request);
std::string requestedBoard();

// Takes the guard of this board, giving up the one held before; true when
// this copy holds it now (also when it held it already), false when another
// copy does (the guard held before is then kept).
bool claimBoard(const std::string &serialNumber);
// True when another copy holds this board's guard.
bool boardInUseElsewhere(const std::string &serialNumber);
// Gives the guard up.
void releaseBoard();

// Asks the copy that drives this board to bring its main panel to the
// front; false when no copy takes the request.
bool askDrivingCopyToRaise(const std::string &serialNumber);
// True when, since the last call, another copy of this user asked this one
// to bring its main panel to the front.
bool raiseAsked();

// Gives the guard up and forgets the board asked for (tests).
void resetBoardGuard();
