// The context menu of a control: the entries the program gives for it,
// opened where the operator right-clicked.
#pragma once

class QPoint;
class QWidget;

namespace ui
{

// Opens the control's context menu at the global position, over the widget
// that was clicked; false when the program gives it no entries.
bool openContextMenu(int panel, int control, const QPoint &globalPosition, QWidget *over);

} // namespace ui
