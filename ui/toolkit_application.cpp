// Starting the toolkit and running its event loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/toolkit.h"

namespace ui
{
namespace
{

bool displayAvailable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int startToolkit(int argc, char **argv)
{
    if (QApplication::instance())
        return 0;
    if (!displayAvailable()) {
        std::fputs("No display found: run under xvfb-run, or set QT_QPA_PLATFORM=offscreen\n", stderr);
        return -1;
    }
    // QApplication keeps a reference to argc for its whole life.
    static int applicationArgc = argc;
    new QApplication(applicationArgc, argv);
    return 0;
}

int runUserInterface()
{
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}

void quitUserInterface(int code)
{
    QApplication::exit(code);
}

} // namespace ui
