// The program as it runs, with the "Monitors" window opened as soon as the
// event loop runs, as Ctrl+M would; scripts/measure-idle.sh measures it
// against the program alone.
#include <QApplication>
#include <QTimer>

#include "monitors/monitors.h"
#include "program/program_main.h"
#include "src/app/state.h"
#include "ui/main_uir.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0,
                       [] { open_monitors_window(uir::MENUBAR, MENUBAR_MONITORS_OPEN, nullptr, PANELMAIN); });
    return ProgramMain(argc, argv);
}
