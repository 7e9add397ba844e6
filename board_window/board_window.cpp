#include "board_window/board_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "board_window/virtual_board_window.h"
#include "platform/virtual_board/virtual_board.h"

namespace
{

board_window::VirtualBoardWindow *theWindow = nullptr;

// Stands to the right of the program's windows where the screen has room for
// it, else at the screen's right edge, level with the program's top.
void placeBesideProgram(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->adjustSize();
    const QRect available = screen->availableGeometry();
    QRect program;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible())
            program |= other->frameGeometry();
    const int width = window->frameGeometry().width();
    const bool roomBeside = program.isValid() && program.right() + width <= available.right();
    const int left = roomBeside ? program.right() + 1 : available.right() + 1 - width;
    const int top = program.isValid() ? program.top() : available.top();
    window->move(std::max(left, available.left()), std::max(top, available.top()));
}

board_window::VirtualBoardWindow *createWindow()
{
    auto *window = new board_window::VirtualBoardWindow;
    window->setAttribute(Qt::WA_QuitOnClose, false);
    placeBesideProgram(window);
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

void openBoardWindowIfEnabled()
{
    vboard::enableFromEnvironment();
    if (!vboard::board().enabled() || waiting)
        return;
    if (programWindowsComing())
        waiting = new AfterFirstPaint;
    else
        showWindow();
}
