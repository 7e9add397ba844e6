// Listing and opening through the libftdi1 backend: the program finds
// emulated chips by their descriptions and leaves the port in asynchronous
// bit-bang mode at the rate a D2XX driver sets for 921600 baud.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include "platform/d2xx/ftd2xx.h"
#include "src/app/state.h"

namespace
{

std::vector<std::string> listedDescriptions()
{
    DWORD count = 0;
    if (FT_CreateDeviceInfoList(&count) != FT_OK)
        return {};
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    if (count == 0 || FT_GetDeviceInfoList(nodes.data(), &count) != FT_OK)
        return {};
    std::vector<std::string> descriptions;
    for (const FT_DEVICE_LIST_INFO_NODE &node : nodes)
        descriptions.push_back(node.Description);
    return descriptions;
}

} // namespace

class Listing : public EmulatedUsbTest
{
};

TEST_F(Listing, TheProgramOpensTheChipByItsDescriptionIntoBitBangModeAt921600)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4271-EV");
    EXPECT_EQ(listedDescriptions(), std::vector<std::string>{"VORX_4271-EV"});
    EXPECT_EQ(usb_aliveQ(), 1);

    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(ChipVariant, 1);
    EXPECT_EQ(chip.bitMode(), 1); // asynchronous bit-bang
    EXPECT_EQ(chip.bitMask(), 0xBF);
    // 3 MHz / 921600 = 3.255: the nearest divisor of the chip is 3 and a
    // quarter, integer part 3 and the quarter's code 2 in bits 14-15.
    EXPECT_EQ(chip.baudDivisor(), (usbemu::BaudDivisor{0x8003, 0}));
    uint8_t lines = 0;
    chip.withBoard([&lines](vboard::BoardModel &board) { lines = board.lines(); });
    EXPECT_EQ(lines, 0x7C) << "selects and SEN idle high, ADC_DOUT an input pulled high";
}

TEST_F(Listing, TwoChipsAreBothListedAndTheLaterBoardIsTaken)
{
    usbemu::EmulatedFtdiChip &board = plugIn("VORX_4270-EV");
    usbemu::EmulatedFtdiChip &other = plugIn("zuv-0001");
    // libusb lists the chip that arrived last first.
    EXPECT_EQ(listedDescriptions(), (std::vector<std::string>{"zuv-0001", "VORX_4270-EV"}));
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(board.bitMode(), 1);
    EXPECT_EQ(other.bitMode(), 0);
    EXPECT_EQ(ChipVariant, 0);
}

TEST_F(Listing, AChipWithAnotherDescriptionIsListedAndNotTaken)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("FT232R USB UART");
    EXPECT_EQ(listedDescriptions(), std::vector<std::string>{"FT232R USB UART"});
    EXPECT_EQ(usb_aliveQ(), 0);
    EXPECT_EQ(init_usb(), 0);
    EXPECT_EQ(chip.bitMode(), 0);
    EXPECT_EQ(chip.baudDivisor(), std::nullopt) << "never opened";
}
