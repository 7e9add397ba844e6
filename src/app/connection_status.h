// The connection in words, in the main panel's status strip: which board the
// program talks to, or that none is connected and what becomes of changes.
#pragma once

#include <string>

// The words for a connection: the board's description ("virtual" added for
// the virtual board), or the absence of a board.
std::string connectionStateText(bool connected, const std::string &description, bool virtualBoard);

// Shows the state that BoardConnected and the open board give.
void showConnectionState();
