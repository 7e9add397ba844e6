/*
 * Keeps one register map window, made by the menu callback on first use and shown again after it
 * was closed, since closing merely hides it.
 */
#include "workbench/register_map.h"

#include <QPointer>

#include "ui/toolkit.h"
#include "workbench/register_map_testing.h"
#include "workbench/register_map_window.h"

namespace workbench
{
namespace
{

// Lives until the process ends, like the application object; tests discard it.
QPointer<RegisterMapWindow> &theWindow()
{
    static QPointer<RegisterMapWindow> window;
    return window;
}

} // namespace

RegisterMapWindow *testing::window()
{
    return theWindow().data();
}

void testing::reset()
{
    // The QPointer turns null with the deletion, so the next opening makes a fresh window;
    // deleting null does nothing.
    delete theWindow().data();
}

} // namespace workbench

void startRegisterMap()
{
    ui::registerMenuCallback("open_register_map", open_register_map);
}

void open_register_map(int, int, void *, int)
{
    QPointer<workbench::RegisterMapWindow> &window = workbench::theWindow();
    if (!window)
        window = new workbench::RegisterMapWindow;
    window->show();
    window->raise();
    window->activateWindow();
}
