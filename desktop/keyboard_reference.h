// The keys of the program: the menus' letters and shortcuts and the buttons'
// letters, read from the panels' definitions, and the keys every panel and
// slider takes.
#pragma once

#include "desktop/reference_window.h"

namespace desktop
{

Reference keyboardReference();

} // namespace desktop
