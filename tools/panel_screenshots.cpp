// Writes a PNG of each of the program's five panels as it shows them after
// start-up, offscreen, and one of the virtual board's window when it is open. Usage: vorx-panel-screenshots <output directory>
// It works in the output directory, where the program restores and saves
// settings.cfg. Message boxes are answered at once and listed on stderr.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "src/app/startup.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace {

void grabPanels(const QString &directory)
{
    const struct {
        const char *name;
        int *handle;
    } panels[] = {{"main", &PANELMAIN},
                  {"raw", &RAW},
                  {"register", &PANEL3WIRE},
                  {"help", &PANELHELP},
                  {"io", &PANELIO}};
    for (const auto &panel : panels) {
        ui::displayPanel(*panel.handle);
        QWidget *widget = ui::testing::panelWidget(*panel.handle);
        const QString path = QDir(directory).filePath(QString("%1.png").arg(panel.name));
        if (!widget || !widget->window()->grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Virtual evaluation board")
            window->grab().save(QDir(directory).filePath("board.png"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString directory = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(directory);
    QDir::setCurrent(directory);
    ui::testing::setMessageHandler([](const std::string &title, const std::string &text) {
        std::fprintf(stderr, "message \"%s\": %s\n", title.c_str(), text.c_str());
    });
    QTimer::singleShot(1500, [directory] {
        grabPanels(directory);
        QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
    });
    char *programArgs[] = {argv[0], nullptr};
    return ProgramMain(1, programArgs);
}
