#include "board_window/board_window.h"

#include <QApplication>
#include <QScreen>

#include "board_window/virtual_board_window.h"
#include "platform/virtual_board/virtual_board.h"

namespace
{

board_window::VirtualBoardWindow *theWindow = nullptr;

// The program's panels open in the middle and at the left of the screen;
// the board stands at its right edge.
void placeAtRightOfScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->adjustSize();
    const QRect available = screen->availableGeometry();
    window->move(available.right() - window->frameGeometry().width(), available.top());
}

board_window::VirtualBoardWindow *createWindow()
{
    auto *window = new board_window::VirtualBoardWindow;
    window->setAttribute(Qt::WA_QuitOnClose, false);
    placeAtRightOfScreen(window);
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
