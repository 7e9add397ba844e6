// Opens the "Virtual evaluation board" window when the virtual board is on.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// What the program hands the board window: where its control socket listens
// (none when empty) and how a control command lets the program's link finish
// what the program handed it first, within a bound (true once it has; none
// when the program has no link to wait for).
struct BoardWindowOptions {
    std::string controlSocketPath;
    std::function<bool(std::chrono::milliseconds bound)> settleLink;
};

// When the virtual board is enabled, shows its window beside the program's
// panels and listens on the control socket the options name, if any. Call
// once the QApplication exists; later calls show the same window again. The
// window goes away with the event loop and never ends the program itself.
void openBoardWindowIfEnabled(const BoardWindowOptions &options = {});

// Discards the window and a wait for the program's first paint that is under
// way, so that the next call places the window anew (tests).
void resetBoardWindow();
