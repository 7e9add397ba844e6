#include "board_window/board_window.h"

#include <QApplication>
#include <QScreen>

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

} // namespace

void openBoardWindowIfEnabled()
{
    vboard::enableFromEnvironment();
    if (!vboard::board().enabled())
        return;
    if (!theWindow)
        theWindow = createWindow();
    theWindow->show();
}
