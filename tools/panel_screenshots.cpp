// Writes a PNG of each of the program's five panels as it shows them after
// start-up, offscreen, one of the virtual board's window when it is open, two
// of the "Register Map" window (its register tab and its DAC codes), the
// whole screen at start-up (screen.png) and with every panel open
// (screen-all.png), and of the comparison of the panel with a settings file
// that differs in a few lines (compare.png), the About box (about.png) and
// the Help menu's references (remote-commands.png, keyboard.png).
// Usage: vorx-panel-screenshots <output directory>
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
#include <fstream>
#include <map>

#include "desktop/about_box.h"
#include "desktop/compare_window.h"
#include "desktop/desktop_testing.h"
#include "desktop/reference_window.h"
#include "program/program_main.h"
#include "src/app/program_ending.h"
#include "src/app/settings_file.h"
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

void saveGrab(QWidget *window, const QString &path)
{
    if (!window || !window->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// A file of what the panel shows with a few lines changed, compared with the
// panel; then the About box and the Help menu's references.
void grabDesktopWindows(const QString &directory)
{
    const std::string example = QDir(directory).filePath("compare-example.cfg").toStdString();
    const std::map<std::string, std::string> changed = {
        {"INV2", "1"}, {"TUNE1", "0.2500"}, {"CLKSEL", "1"}, {"VTH", "-0.8000"}, {"CH9_AN", "1"}};
    std::ofstream file(example);
    for (const SettingsEntry &entry : PanelSettingsEntries()) {
        const auto found = changed.find(entry.key);
        file << entry.key << ' ' << (found == changed.end() ? *entry.value : found->second) << '\n';
    }
    file.close();
    ui::testing::setFileSelectHandler([example](const std::string &, ui::FileSelectMode, std::string *path) {
        *path = example;
        return 1;
    });
    ui::testing::registeredMenuCallback("compare_with_file")(uir::MENUBAR, MENUBAR_MENU1_2_COMPARE, nullptr,
                                                             PANELMAIN);
    saveGrab(desktop::testing::compareWindow(), QDir(directory).filePath("compare.png"));
    ui::testing::registeredMenuCallback("show_about")(uir::MENUBAR, MENUBAR_HELP_ABOUT, nullptr, PANELMAIN);
    saveGrab(desktop::testing::aboutBox(), QDir(directory).filePath("about.png"));
    ui::testing::registeredMenuCallback("show_remote_commands")(uir::MENUBAR, MENUBAR_HELP_REMOTE_COMMANDS,
                                                                nullptr, PANELMAIN);
    saveGrab(desktop::testing::remoteCommandsWindow(), QDir(directory).filePath("remote-commands.png"));
    ui::testing::registeredMenuCallback("show_keyboard")(uir::MENUBAR, MENUBAR_HELP_KEYBOARD, nullptr,
                                                         PANELMAIN);
    saveGrab(desktop::testing::keyboardWindow(), QDir(directory).filePath("keyboard.png"));
    ui::testing::setFileSelectHandler({});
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
        grabDesktopWindows(directory);
        QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
    });
    char *programArgs[] = {argv[0], nullptr};
    return ProgramMain(1, programArgs);
}
