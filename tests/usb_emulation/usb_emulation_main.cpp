// The emulated-USB tests: one application object and one umockdev testbed
// for the process, which must run under umockdev-wrapper.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/instance_guard.h"
#include "program/link_wiring.h"
#include "tests/support/program_driver.h"
#include "tests/usb_emulation/usb_emulation_fixture.h"

int main(int argc, char **argv)
{
    if (!usbemu::UsbTestbed::preloadActive()) {
        std::fprintf(stderr, "usb_emulation_tests: run me under umockdev-wrapper (ctest does)\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The board guards the code under test takes are this process's own, so
    // that test processes side by side, and a copy of the program running on
    // the machine, do not keep one another from their boards.
    platform::testing::setGuardNamespace("vorx-tests-" + std::to_string(getpid()) + "/");
    connectLinkToToolkit();
    useProgramDriverWithCallRecord();
    ::testing::InitGoogleTest(&argc, argv);
    usbemu::UsbTestbed testbed;
    EmulatedUsbTest::testbed = &testbed;
    return RUN_ALL_TESTS();
}
