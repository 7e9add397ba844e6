// The serial driver the kernel binds to a chip as it arrives: listing leaves
// it bound, the program's open detaches it (through libftdi1 and libusb) and
// takes the chip, and a chip plugged in again has it bound afresh. A client
// that leaves it bound cannot claim the interface, as on a real system.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <ftdi.h>

#include "src/app/state.h"

class EmulatedKernelDriver : public EmulatedUsbTest
{
};

TEST_F(EmulatedKernelDriver, TheProgramDetachesItAsItOpensTheChipAndAReplugBindsItAgain)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    EXPECT_EQ(usb_aliveQ(), 1);
    EXPECT_EQ(testbed->kernelDriver(chip), "ftdi_sio") << "listing leaves it bound";

    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(testbed->kernelDriver(chip), "");
    EXPECT_EQ(chip.bitMode(), 1);

    testbed->unplug(chip);
    chip.powerOn();
    testbed->plug(chip);
    EXPECT_EQ(testbed->kernelDriver(chip), "ftdi_sio");
}

TEST_F(EmulatedKernelDriver, AClientThatLeavesItBoundCannotClaimTheInterface)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    ftdi_context *ftdi = ftdi_new();
    ASSERT_NE(ftdi, nullptr);
    ftdi->module_detach_mode = DONT_DETACH_SIO_MODULE;
    EXPECT_EQ(ftdi_usb_open_desc(ftdi, 0x0403, 0x6001, "VORX_4270-EV", nullptr), -5)
        << ftdi_get_error_string(ftdi);
    ftdi_free(ftdi);
    EXPECT_EQ(testbed->kernelDriver(chip), "ftdi_sio");
    EXPECT_EQ(chip.bitMode(), 0);
}
