// The whole program, or its driver layer, on FTDI chips emulated at the
// kernel's USB interface: the virtual board is off, so the libftdi1 backend
// is the only one that lists anything. Chips plugged in by a test leave the
// bus when it ends.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/lowlevel.h"
#include "tests/support/program_fixture.h"
#include "tests/usb_emulation/emulated_ftdi_chip.h"
#include "tests/usb_emulation/usb_testbed.h"

class EmulatedUsbTest : public ProgramTest
{
  public:
    static inline usbemu::UsbTestbed *testbed = nullptr;

  protected:
    void TearDown() override
    {
        for (auto &chip : chips)
            testbed->unplug(*chip);
        ProgramTest::TearDown();
    }

    usbemu::EmulatedFtdiChip &plugIn(const std::string &description)
    {
        const std::string serial = "EMU" + std::to_string(chips.size() + 1);
        chips.push_back(
            std::make_unique<usbemu::EmulatedFtdiChip>(usbemu::ChipStrings{"FTDI", description, serial}));
        testbed->plug(*chips.back());
        return *chips.back();
    }

    // A complete settings.cfg in the program's working directory, so that
    // start-up restores every control without a message box.
    void useCompleteSettings()
    {
        std::filesystem::copy_file(VORX_COMPLETE_SETTINGS, directory / "settings.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static int usbLed() { return intValue(PANELMAIN, PANELMAIN_USB_ALIVE); }

    std::vector<std::unique_ptr<usbemu::EmulatedFtdiChip>> chips;
};
