#include "board_window/board_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "board_window/board_control_socket.h"
#include "board_window/virtual_board_window.h"
#include "platform/virtual_board/virtual_board.h"
#include "ui/window_placement.h"

namespace
{

board_window::VirtualBoardWindow *theWindow = nullptr;

constexpr int kNarrowest = 360; // the least width worth standing beside the program
constexpr const char *kPositionKey = "virtualBoardWindow";

bool behindProgram = false; // it would cover part of the program's windows: it opens behind them

// The frames of the program's windows that are shown, as one rectangle.
QRect programFrame(const QWidget *window)
{
    QRect program;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible())
            program |= ui::placement::frameOf(other);
    return program;
}

// Takes the space to the right of the program's windows: its whole width
// where the screen has room, else what is left (its parts one above the
// other, scrolling), never over the program. Without that much room it opens
// at the screen's right edge. A position the operator chose before wins,
// inside the screen. Wherever it would cover part of the program's windows
// (their status strip and USB lamp among them), it opens behind them.
void placeBesideProgram(board_window::VirtualBoardWindow *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = ui::placement::frameMargins(window);
    const QRect program = programFrame(window);
    const QSize wide = window->wideSize().grownBy(frame);
    const int left = program.isValid() ? program.right() + 1 : available.left();
    const int room = available.right() + 1 - left;
    const bool besideProgram = room >= kNarrowest;
    const bool sideBySide = room >= wide.width() || !besideProgram;
    window->arrange(sideBySide);
    const QSize size(sideBySide ? std::min(wide.width(), available.width()) : room,
                     sideBySide ? std::min(wide.height(), available.height()) : available.height());
    window->resize(size.shrunkBy(frame));
    const QPoint beside(besideProgram ? left : available.right() + 1 - size.width(),
                        program.isValid() ? program.top() : available.top());
    const QRect placed = ui::placement::fitted(
        QRect(ui::placement::rememberedPosition(kPositionKey).value_or(beside), size), available);
    window->move(placed.topLeft());
    behindProgram = placed.intersects(program);
}

board_window::VirtualBoardWindow *createWindow()
{
    auto *window = new board_window::VirtualBoardWindow;
    window->setAttribute(Qt::WA_QuitOnClose, false);
    placeBesideProgram(window);
    ui::placement::keepPositionOf(window, kPositionKey);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        delete theWindow;
        theWindow = nullptr;
    });
    return window;
}

void showWindow()
{
    if (!theWindow)
        theWindow = createWindow();
    theWindow->show();
    if (behindProgram)
        theWindow->lower();
    // A message the program shows stays in front of the board.
    if (QWidget *popup = QApplication::activeModalWidget()) {
        popup->raise();
        popup->activateWindow();
    }
}

bool isProgramWindow(const QWidget *window)
{
    return window && window != theWindow && window->isVisible();
}

// A window shown but not yet on the screen has not been painted either.
bool programWindowsComing()
{
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (isProgramWindow(window) && !window->testAttribute(Qt::WA_Mapped))
            return true;
    return false;
}

QPointer<QObject> waiting; // the watch for the first paint, while it lasts

// Shows the window once the event loop has painted a program's window that is
// coming up, so that the program's own windows come up first.
class AfterFirstPaint : public QObject
{
  public:
    AfterFirstPaint() : QObject(qApp) { qApp->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && isProgramWindow(widget->window())) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                waiting.clear();
                showWindow();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void openBoardWindowIfEnabled(const BoardWindowOptions &options)
{
    if (!vboard::board().enabled())
        return;
    startBoardControlSocket(options.controlSocketPath, options.settleLink);
    if (waiting)
        return;
    if (programWindowsComing())
        waiting = new AfterFirstPaint;
    else
        showWindow();
}

void resetBoardWindow()
{
    delete waiting.data();
    delete theWindow;
    theWindow = nullptr;
    behindProgram = false;
}
