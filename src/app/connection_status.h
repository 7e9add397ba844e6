// The connection in words, in the main panel's status strip: which board the
// program talks to, or that none is connected and what becomes of changes.
#pragma once

#include <string>

#include "src/lowlevel.h"

// The words for a connection: the board's serial number and description
// ("virtual" added for the virtual board), or the absence of a board, naming
// the board asked for when there is one (a serial number or a description).
std::string connectionStateText(bool connected, const BoardIdentity &board, bool virtualBoard,
                                const std::string &requested);

// The words for boards listed besides the one driven: how many, and how to
// choose one; empty for none.
std::string otherBoardsText(int others);

// Shows the state that BoardConnected, the open board and the other boards
// listed give.
void showConnectionState();
// showConnectionState, when the number of other boards listed has changed
// since it last showed.
void showOtherBoardsIfChanged();

// Forgets how many other boards it showed (tests).
void resetConnectionStatus();
