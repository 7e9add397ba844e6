// Where a window of the program goes on the screen: beside the program's
// first panel, apart from its other windows, inside the available area of the
// screen, and where the operator last put it. Positions and sizes here are of
// the window's frame. A window moved before it exists asks the window manager
// to put the corner of its frame there (north-west gravity), so a frame
// position kept at the end of a run and given back lands where it was.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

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

// The frame moved down and to the right in steps (else down and to the left)
// until its top-left corner is at least a step away from every corner taken,
// as long as it stays inside the available area; where it cannot, the
// frame's own corner.
QPoint apart(const QRect &frame, const std::vector<QPoint> &taken, int step, const QRect &available);

// The frame moved down below the band where it would cover part of it and the
// available area has room for it there; else the frame's own corner.
QPoint clearOf(const QRect &frame, const QRect &band, const QRect &available);

// The window's frame around its contents. Before the window manager has
// framed it: the frame of another window of the program that it has framed,
// else a title bar and thin borders.
QMargins frameMargins(const QWidget *window);

// The window's frame on the screen: as the window manager drew it once it is
// shown, else its position and size grown by the frame expected.
QRect frameOf(const QWidget *window);

// The available area of the screen the window is on (the primary screen
// before it is shown).
QRect availableArea(const QWidget *window);

// Where a window of the given frame size opens the first time: beside the
// program's first panel (level with its top unless a top is given), apart
// from the program's other windows, and below the first panel's title and
// menu bar when it would cover them and the screen has room. The available
// area's top-left corner when no panel is shown.
QPoint besideProgram(const QWidget *window, QSize frame, std::optional<int> top);

// The place of this copy among the user's running copies (see
// ui::setCopyPlace), and how far its windows stand from the first copy's
// where the operator has not put them: a title bar's height (as assumed
// before the window manager frames a window) down and to the right for each
// place.
void setCopyPlace(int place);
QPoint copyOffset();

// The operator's position of a window, kept between runs in the user's
// settings of the program (not in settings.cfg), for each copy's place of
// its own; a copy that has none yet takes the first copy's, moved by its
// offset.
std::optional<QPoint> rememberedPosition(const std::string &key);
void rememberPosition(const std::string &key, QPoint position);

// Keeps the position of the window under the key each time it is hidden
// and when the event loop ends, once it has been shown.
void keepPositionOf(QWidget *window, const std::string &key);

// Puts a window that is not yet shown where the operator last put it, else
// beside the program (see besideProgram), inside the screen, and keeps its
// position under the key from then on.
void placeAndKeep(QWidget *window, const std::string &key);

} // namespace ui::placement
