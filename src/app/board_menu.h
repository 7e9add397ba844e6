// The "Board" menu of the main panel's menu bar: each time it opens it lists
// the boards present (serial number, description, chip, and who drives each:
// this copy, another copy of this user, or another program or user, as far
// as the board guards and the chip's USB claim tell), and choosing one
// switches this copy to it.
#pragma once

#include <string>

// Who drives a listed board.
enum class BoardUse {
    ThisCopy,
    AnotherCopy,    // holds the board's guard: a copy of this user
    AnotherProgram, // held the chip's USB interface when this copy last tried to open it
    Free,
};

// The text of one board's entry in the menu.
std::string boardLine(const std::string &serialNumber, const std::string &description, BoardUse use);

// The menu's opening callback: asks the link thread, which alone lists
// devices, for the boards present; the entries are replaced when it answers
// (until then the menu shows the boards listed the time before).
void list_boards(int menuBar, int menuItem, void *callbackData, int panel);

// Switches this copy to the board with this serial number: it becomes the
// board asked for, and the watchdog's next tick opens it and brings it to
// the panel, as after a replug. False, with nothing changed, when another
// copy drives it.
bool switchToBoard(const std::string &serialNumber);

// Forgets the boards the menu lists (tests).
void resetBoardMenu();
