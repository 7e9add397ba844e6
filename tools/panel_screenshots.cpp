// Writes a PNG of each of the program's five panels as it shows them after
// start-up, offscreen, one of the virtual board's window when it is open, two
// of the "Register Map" window (its register tab and its DAC codes), and the
// whole screen at start-up (screen.png) and with every panel open
// (screen-all.png). Usage: vorx-panel-screenshots <output directory>
// It works in the output directory, where the program restores and saves
// settings.cfg. Message boxes are answered at once and listed on stderr.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "program/program_main.h"
#include "src/app/program_ending.h"
#include "src/app/startup.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"
#include "workbench/register_map.h"
#include "workbench/register_map_testing.h"

namespace
{

// The whole screen as the windows stand on it: each shown window drawn at its
// place with a plain title bar over it, the board's window first, the panels
// over it in the order they were loaded.
void grabScreen(const QString &path)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != "offscreen") {
        // A real display shows the windows as they are, once the server has
        // mapped and the program painted them: take its picture then.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        if (!screen->grabWindow(0).save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return;
    }
    QImage image(screen->geometry().size(), QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x38, 0x48));
    QPainter painter(&image);
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows.insert(window->windowTitle() == "Virtual evaluation board" ? 0 : windows.size(), window);
    constexpr int kTitleBar = 24;
    for (QWidget *window : windows) {
        const QRect inside = window->geometry();
        const QRect title(inside.left(), inside.top() - kTitleBar, inside.width(), kTitleBar);
        painter.fillRect(title, QColor(0x9a, 0xa4, 0xb1));
        painter.setPen(Qt::black);
        painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         window->windowTitle());
        painter.drawPixmap(inside.topLeft(), window->grab());
    }
    painter.end();
    if (!image.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

void save(QWidget *window, const QString &path)
{
    if (!window->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// The register map as the View menu opens it, each of its two tabs.
void grabRegisterMap(const QString &directory)
{
    open_register_map(uir::MENUBAR, MENUBAR_VIEW_REGISTER_MAP, nullptr, PANELMAIN);
    QWidget *window = workbench::testing::window();
    auto *tabs = window->findChild<QTabWidget *>();
    const char *names[] = {"register-map.png", "register-map-dac.png"};
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        save(window, QDir(directory).filePath(names[tab]));
    }
    tabs->setCurrentIndex(0);
}

void grabPanels(const QString &directory)
{
    grabScreen(QDir(directory).filePath("screen.png"));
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
    grabRegisterMap(directory);
    grabScreen(QDir(directory).filePath("screen-all.png"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    // Offscreen unless a platform is named: an offscreen configuration
    // (QT_QPA_PLATFORM=offscreen:configfile=<file>.json) or a real display
    // (QT_QPA_PLATFORM=xcb under xvfb-run).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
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
