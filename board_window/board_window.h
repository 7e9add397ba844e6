// Opens the "Virtual evaluation board" window when the virtual board is on.
#pragma once

// Enables the virtual board from VORX_VIRTUAL_BOARD and, when it is enabled,
// shows its window beside the program's panels and listens on the control
// socket VORX_VIRTUAL_BOARD_CONTROL names, if any. Call once the QApplication
// exists; later calls show the same window again. The window goes away with
// the event loop and never ends the program itself.
void openBoardWindowIfEnabled();

// Discards the window and a wait for the program's first paint that is under
// way, so that the next call places the window anew (tests).
void resetBoardWindow();
