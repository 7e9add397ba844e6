// The yardstick for start-up: a minimal Qt 6 Widgets program showing one
// empty 930 x 559 window, with its first paint reported like the program's.
#include <QApplication>
#include <QWidget>

#include "tools/first_paint_probe.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(930, 559);
    FirstPaintProbe probe([&window] { return &window; }, [] { QApplication::quit(); });
    window.show();
    return app.exec();
}
