// The "Board" command of the main panel's menu bar: a panel listing the
// boards present (serial number, description, chip, and whether this copy or
// another one drives it), where choosing one switches this copy to it.
#pragma once

#include <string>

// The text of one board's line in the list.
std::string boardLine(const std::string &serialNumber, const std::string &description, bool ours,
                      bool inUseElsewhere);

// Menu callback: opens the list, built from a fresh device listing.
void choose_board(int menuBar, int menuItem, void *callbackData, int panel);

// Switches this copy to the board with this serial number: it becomes the
// board asked for, and the watchdog's next tick opens it and brings it to
// the panel, as after a replug. False, with nothing changed, when another
// copy drives it.
bool switchToBoard(const std::string &serialNumber);

// Forgets the boards of the list last opened (tests).
void resetBoardMenu();
