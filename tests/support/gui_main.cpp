// Runs the panel tests offscreen with one application object for the process,
// on a 1600 x 1000 screen unless the environment names another offscreen
// configuration (QT_QPA_PLATFORM=offscreen:configfile=<screen>.json). The
// program's user settings (window positions) live in a folder of the
// process's own, removed at exit.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/instance_guard.h"
#include "program/link_wiring.h"
#include "tests/support/program_driver.h"

int main(int argc, char **argv)
{
    if (!qgetenv("QT_QPA_PLATFORM").contains("configfile="))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VORX_TEST_SUPPORT_DIR "/screen-1600x1000.json");
    QApplication app(argc, argv);
    // The board guards the code under test takes are this process's own, so
    // that test processes side by side, and a copy of the program running on
    // the machine, do not keep one another from their boards.
    platform::testing::setGuardNamespace("vorx-tests-" + std::to_string(getpid()) + "/");
    const QTemporaryDir userSettings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userSettings.path());
    connectLinkToToolkit();
    useProgramDriverWithCallRecord();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
