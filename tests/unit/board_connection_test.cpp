// Finding, opening and identifying the board.
#include <cstring>

#include "tests/support/listed_devices.h"
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using vboard::DriverCall;

class BoardConnectionTest : public VirtualBoardTest
{
};

TEST_F(BoardConnectionTest, NoDeviceAttached)
{
    EXPECT_EQ(usb_aliveQ(), 0);
    EXPECT_EQ(init_usb(), 0);
    EXPECT_EQ(DeviceHandle, kNoDevice);
    EXPECT_EQ(ChipVariant, 0);
}

TEST_F(BoardConnectionTest, DescriptionsAreComparedWholeIgnoringCase)
{
    struct Case {
        const char *description;
        int accepted;
        int variant;
    };
    const Case cases[] = {
        {"VORX_4270-EV", 1, 0},  {"vorx_4270-ev", 1, 0}, {"Vorx_4271-Ev", 1, 1},
        {"ZUV-0001", 1, 0},      {"zuv-0001", 1, 0},     {"VORX_4270-EVX", 0, 0},
        {"VORX_4271-EV ", 0, 0}, {"VORX_4270", 0, 0},    {"", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        settledBoard().reset();
        resetLowlevel();
        ChipVariant = 0;
        settledBoard().enable(c.description);
        EXPECT_EQ(usb_aliveQ(), c.accepted);
        EXPECT_EQ(init_usb(), c.accepted);
        EXPECT_EQ(ChipVariant, c.variant);
        EXPECT_EQ(DeviceHandle != kNoDevice, c.accepted == 1);
    }
}

TEST_F(BoardConnectionTest, TheLaterOfTwoBoardsIsOpenedAndEitherCanSetTheVariant)
{
    ListedDevices others({"VORX_4271-EV", "VORX_4270-EV"});
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(others.opened, (std::vector<int>{1}));
    EXPECT_EQ(ChipVariant, 1);
}

TEST_F(BoardConnectionTest, VirtualBoardListedBeforeAnotherBoardIsNotOpened)
{
    settledBoard().enable("VORX_4271-EV");
    ListedDevices others({"ZUV-0001"});
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(others.opened, (std::vector<int>{0}));
    EXPECT_EQ(ChipVariant, 1);
}

TEST_F(BoardConnectionTest, VariantNeverGoesBackToZero)
{
    connect("VORX_4271-EV");
    settledBoard().unplug();
    settledBoard().setDescription("VORX_4270-EV");
    settledBoard().plug();
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(ChipVariant, 1);
}

TEST_F(BoardConnectionTest, UnpluggedBoardLeavesTheListAndIsReopened)
{
    connect();
    dac_write(3, 77, 0);
    ASSERT_EQ(settledBoard().dacCode(3), 77);
    FT_HANDLE first = DeviceHandle;

    settledBoard().unplug();
    EXPECT_EQ(usb_aliveQ(), 0);
    record();
    dac_write(3, 99, 0); // handed to the driver with the stale handle, which fails
    ASSERT_FALSE(settledBoard().calls().empty());
    EXPECT_NE(settledBoard().calls().back().status, static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(DeviceHandle, first);

    settledBoard().plug();
    EXPECT_EQ(usb_aliveQ(), 1);
    EXPECT_EQ(settledBoard().dacCode(3), 0);
    EXPECT_FALSE(settledBoard().dacSetUp(0));
    ASSERT_EQ(init_usb(), 1);
    EXPECT_NE(DeviceHandle, first);
    dac_write(3, 55, 0);
    EXPECT_EQ(settledBoard().dacCode(3), 55);
}

TEST_F(BoardConnectionTest, ReopeningClosesTheStaleHandleFirst)
{
    connect();
    settledBoard().unplug();
    settledBoard().plug();
    record();
    ASSERT_EQ(init_usb(), 1);
    std::vector<DriverCall::Kind> kinds;
    for (const DriverCall &call : settledBoard().calls())
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds,
              (std::vector<DriverCall::Kind>{DriverCall::CreateDeviceInfoList, DriverCall::GetDeviceInfoList,
                                             DriverCall::Close, DriverCall::Open, DriverCall::SetBaudRate,
                                             DriverCall::SetBitMode, DriverCall::Write}));
}

TEST_F(BoardConnectionTest, ListedButNotOpenable)
{
    settledBoard().enable("VORX_4270-EV");
    settledBoard().setOpenable(false);
    EXPECT_EQ(usb_aliveQ(), 1);
    EXPECT_EQ(init_usb(), 0);
    settledBoard().setOpenable(true);
    EXPECT_EQ(init_usb(), 1);
}

TEST_F(BoardConnectionTest, ReconnectionWritesTheImageAsLastLeft)
{
    bit_load_ampreg(0x5u); // no device: only the image changes
    settledBoard().enable("VORX_4270-EV");
    record();
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(writes(), (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(PinState)}}));
    EXPECT_EQ(PinState, 0x3F); // selects and SEN high, SDA and SCLK left high by the load
}

TEST_F(BoardConnectionTest, CloseUsbForgetsTheHandle)
{
    connect();
    closeUsb();
    EXPECT_EQ(DeviceHandle, nullptr);
    record();
    usb_output(1); // queued and handed to the driver with the null handle
    ASSERT_EQ(settledBoard().calls().size(), 1u);
    EXPECT_EQ(settledBoard().calls()[0].status, static_cast<FT_STATUS>(FT_INVALID_HANDLE));
}

TEST_F(BoardConnectionTest, InfoListHoldsWhatItsCountSaidEvenAfterAnotherListing)
{
    settledBoard().enable("VORX_4270-EV");
    DWORD count = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), static_cast<FT_STATUS>(FT_OK));
    ASSERT_EQ(count, 1u);
    ListedDevices more({"a", "b", "c"});
    GetDevices(); // a listing in between sees four devices
    FT_DEVICE_LIST_INFO_NODE nodes[2] = {};
    std::memset(&nodes[1], 0x5A, sizeof nodes[1]);
    DWORD filled = 0;
    ASSERT_EQ(FT_GetDeviceInfoList(nodes, &filled), static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(filled, 1u);
    EXPECT_STREQ(nodes[0].Description, "VORX_4270-EV");
    EXPECT_EQ(static_cast<unsigned char>(nodes[1].Description[0]), 0x5Au);
}
