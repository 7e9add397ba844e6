// Where a panel's window goes on the screen: beside the program's first
// panel, inside the available area of the screen, and where the operator
// last put it. Positions and sizes here are of the window's frame.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>

class QWidget;

namespace ui::placement
{

// To the right of the anchor when the screen has room there, else to its
// left, else at the available area's right edge; level with the anchor's top
// unless a top is given.
QPoint beside(QSize frame, const QRect &anchor, const QRect &available, std::optional<int> top);

// The frame moved (and, where larger than the area, made smaller) so that it
// lies inside the available area.
QRect fitted(const QRect &frame, const QRect &available);

// The window's frame around its contents; before the window manager has
// framed it, a title bar is assumed.
QMargins frameMargins(const QWidget *window);

// The available area of the screen the window is on (the primary screen
// before it is shown).
QRect availableArea(const QWidget *window);

// The operator's position of a window, kept between runs in the user's
// settings of the program (not in settings.cfg).
std::optional<QPoint> rememberedPosition(const std::string &key);
void rememberPosition(const std::string &key, QPoint position);

} // namespace ui::placement
