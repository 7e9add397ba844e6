// Seams of the panel toolkit for tests and for the program's own tools
// (screenshots, the virtual board window). Program logic does not use them.
#pragma once

#include <functional>
#include <string>

#include "ui/toolkit.h"

class QWidget;

namespace ui::testing
{

// Replaces the modal popups so that nothing blocks; pass {} to restore the
// real dialogs. The file handler returns what fileSelectPopup returns.
using MessageHandler = std::function<void(const std::string &title, const std::string &text)>;
using FileSelectHandler =
    std::function<int(const std::string &title, FileSelectMode mode, std::string *path)>;
void setMessageHandler(MessageHandler handler);
void setFileSelectHandler(FileSelectHandler handler);

// Replaces the blocking delay (tests record the requested time instead of sleeping).
void setDelayHandler(std::function<void(double seconds)> handler);

// Delivers one tick to a timer control exactly as its interval would,
// unless timer callbacks are suspended or its callback is still running.
void fireTimer(int panel, int control);
bool timersSuspended();

// Makes loadPanel of this resource number fail (negative handle); -1 clears.
void failLoadOfResource(int resource);

// Discards every panel, clears the suspension of timers, the replaced popups,
// delay and load failure, and an ending asked for while no loop ran.
// Registered callbacks stay.
void resetToolkit();

// Forgets an ending asked for while no loop ran (part of resetToolkit).
void forgetEarlyQuit();

// The Qt widgets behind a panel and a control, for driving real events.
// Asking for them builds the widgets of the panel.
QWidget *panelWidget(int panel);
QWidget *controlWidget(int panel, int control);

} // namespace ui::testing

namespace ui::testing
{

// The functions registered under a callback name (nullptr when none), so a
// test can put back what it replaced.
CtrlCallback registeredCtrlCallback(const std::string &name);
MenuCallback registeredMenuCallback(const std::string &name);

} // namespace ui::testing
