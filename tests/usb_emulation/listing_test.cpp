// The driver lists emulated chips through libftdi1 and the program opens the
// one with an accepted description.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include "platform/d2xx/ftd2xx.h"

class Listing : public EmulatedUsbTest {};

TEST_F(Listing, TheProgramListsAndOpensTheChipByItsDescription)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    DWORD count = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    ASSERT_EQ(count, 1u);
    FT_DEVICE_LIST_INFO_NODE node{};
    ASSERT_EQ(FT_GetDeviceInfoList(&node, &count), FT_OK);
    EXPECT_STREQ(node.Description, "VORX_4270-EV");
    EXPECT_STREQ(node.SerialNumber, "EMU1");

    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(chip.bitMode(), 1);
    EXPECT_EQ(chip.bitMask(), 0xBF);
}
