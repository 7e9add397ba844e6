// An input of the window that changes only while it has the keyboard focus:
// a click or Tab gives it the focus, and a wheel turned over it without the
// focus scrolls the window instead of changing what the board is given.
#pragma once

class QWidget;

namespace board_window
{

void changeOnlyWithFocus(QWidget *input);

} // namespace board_window
