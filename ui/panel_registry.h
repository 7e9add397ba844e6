// The panels that exist, by handle, and what a panel's close box does.
#pragma once

#include <functional>
#include <vector>

#include "ui/toolkit.h"

namespace ui
{

class Panel;

// Handles are positive and never reused until the registry is cleared.
int nextPanelHandle();
void addPanel(Panel *panel);
Panel *findPanel(int handle);
// The program's first panel on the screen: the shown top-level panel with the
// lowest handle, other than `other`; nullptr when there is none.
Panel *firstShownPanel(const Panel *other);
// True when the action returns true for one of the panels (asked in handle
// order until one does).
bool anyPanel(const std::function<bool(Panel *)> &action);
// Forgets the panel and its child panels and deletes them once control has
// returned to the event loop (a callback may discard its own panel).
void discardPanelAndChildren(int handle);
// Deletes every panel at once (tests).
void clearPanels();

PanelCloseHandler panelCloseHandler();

} // namespace ui
