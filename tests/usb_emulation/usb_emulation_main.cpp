// The emulated-USB tests: one application object and one umockdev testbed
// for the process, which must run under umockdev-wrapper.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/usb_emulation/usb_emulation_fixture.h"

int main(int argc, char **argv)
{
    if (!usbemu::UsbTestbed::preloadActive()) {
        std::fprintf(stderr, "usb_emulation_tests: run me under umockdev-wrapper (ctest does)\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    usbemu::UsbTestbed testbed;
    EmulatedUsbTest::testbed = &testbed;
    return RUN_ALL_TESTS();
}
