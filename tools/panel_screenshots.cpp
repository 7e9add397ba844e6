// Writes a PNG of each of the program's five panels as it shows them after
// start-up, offscreen, one of the virtual board's window when it is open, two
// of the "Register Map" window (its register tab and its DAC codes), the
// whole screen at start-up (screen.png) and with every panel open
// (screen-all.png), and of the comparison of the panel with a settings file
// that differs in a few lines (compare.png), the About box (about.png) and
// the Help menu's references (remote-commands.png, keyboard.png); then sweeps
// Tap 1 on the virtual board, its die temperature following Tap 1's code, and
// writes the Sweep window with its table (sweep.png) and its exported X/Y plot
// (sweep-plot.png).
// Usage: vorx-panel-screenshots <output directory>
// It works in the output directory, where the program restores and saves
// settings.cfg. Message boxes are answered at once and listed on stderr.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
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
#include <functional>

#include "platform/virtual_board/virtual_board.h"
#include "program/program_main.h"
#include "src/app/program_ending.h"
#include "src/app/settings_file.h"
#include "src/app/startup.h"
#include "src/app/state.h"
#include "sweep/sweep.h"
#include "sweep/sweep_plot.h"
#include "sweep/sweep_testing.h"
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

// The board's die temperature input follows Tap 1's DAC code (channel 9 on
// a VORX_4270 board), so that the plot shows a reading against the value.
void followTap1(QTimer &follower)
{
    QObject::connect(&follower, &QTimer::timeout, [] {
        vboard::VirtualBoard &board = vboard::boardInUse();
        board.setAdcInput(3, 0.4 + board.dacCode(9) / 2000.0);
    });
    follower.start(2);
}

void grabSweep(const QString &directory, const std::function<void()> &done)
{
    static QTimer follower;
    static QTimer watch;
    followTap1(follower);
    open_sweep_window(uir::MENUBAR, MENUBAR_MONITORS_SWEEP, nullptr, PANELMAIN);
    sweep::SweepWindow *window = sweep::testing::window();
    window->chooseControl("TAP1");
    window->spacingChoice()->setCurrentIndex(static_cast<int>(sweep::Spacing::Points));
    window->pointsField()->setValue(16);
    window->startButton()->click();
    QObject::connect(&watch, &QTimer::timeout, [directory, window, done] {
        if (sweep::theSweep().running())
            return;
        watch.stop();
        follower.stop();
        window->grab().save(QDir(directory).filePath("sweep.png"));
        window->results()->setCurrentWidget(window->plot());
        // The plot is laid out at its size once the tab is shown.
        QTimer::singleShot(200, [directory, window, done] {
            window->plot()
                ->headedPicture(sweep::theSweep().identity(), sweep::sweepSpanText(sweep::theSweep()))
                .save(QDir(directory).filePath("sweep-plot.png"));
            done();
        });
    });
    watch.start(100);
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
        grabSweep(directory, [] { QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0); });
    });
    char *programArgs[] = {argv[0], nullptr};
    return ProgramMain(1, programArgs);
}
