// Device listing by description and the direct-handle operations.
#include "tests/support/listed_devices.h"
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using vboard::DriverCall;

class FtdiCommsTest : public VirtualBoardTest
{
};

TEST_F(FtdiCommsTest, MainInterfaceMustBeginTheDescription)
{
    struct Case {
        const char *name;
        std::vector<std::string> descriptions;
        int expected;
    };
    const Case cases[] = {
        {"second begins with the phrase in small letters", {"other", "klb usb main interface B"}, 1},
        {"phrase after other text", {"The KLB USB Main Interface"}, -1},
        {"no devices", {}, -1},
        {"later match wins", {"KLB USB Main Interface", "x", "KLB USB MAIN INTERFACE"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetFtdiComms();
        ListedDevices devices(c.descriptions);
        EXPECT_EQ(GetDevices(), c.expected);
    }
}

TEST_F(FtdiCommsTest, MainInterfaceIndexKeepsAnEarlierMatch)
{
    {
        ListedDevices devices({"KLB USB Main Interface"});
        ASSERT_EQ(GetDevices(), 0);
    }
    ListedDevices devices({"none"});
    EXPECT_EQ(GetDevices(), 0);
}

TEST_F(FtdiCommsTest, MoreThanFourDevicesReadOnlyFourDescriptions)
{
    ListedDevices devices({"a", "b", "c", "d", "KLB USB Main Interface", "KLB USB Main Interface"});
    EXPECT_EQ(GetDevices(), -1);
}

TEST_F(FtdiCommsTest, BadArgumentsCallNoDriverFunction)
{
    record();
    EXPECT_EQ(SetBit(8, 1), -1);
    EXPECT_EQ(SetBit(-1, 1), -1);
    EXPECT_EQ(SetBit(3, 2), -1);
    EXPECT_EQ(GetBit(8), -1);
    EXPECT_EQ(CloseDevice(), static_cast<FT_STATUS>(-1));
    EXPECT_TRUE(settledBoard().calls().empty());
}

TEST_F(FtdiCommsTest, DirectHandleOperations)
{
    settledBoard().enable("VORX_4270-EV");
    FT_DEVICE_LIST_INFO_NODE ignored[1];
    DWORD count = 0;
    FT_CreateDeviceInfoList(&count);
    FT_GetDeviceInfoList(ignored, &count);
    ASSERT_EQ(OpenDevice(0), static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(DeviceOpen(), 1);
    EXPECT_EQ(GetDeviceInfo(), static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(IO_Setup(), 0);
    EXPECT_EQ(SetBitMode(0x1BF, 0x101), static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(GetBitMode(), 0xFF);
    EXPECT_EQ(GetBit(6), 1);
    EXPECT_EQ(PinShadow, 0xFF);

    record();
    PinShadow = 0x0F;
    EXPECT_EQ(SetBit(2, 1), 0);
    EXPECT_EQ(SetBit(1, 0), 0);
    ASSERT_EQ(settledBoard().calls().size(), 2u);
    EXPECT_EQ(settledBoard().calls()[0].arg, (0xF4u << 8) | 1); // 0x04 | 0xF0
    EXPECT_EQ(settledBoard().calls()[1].arg, (0xF0u << 8) | 1); // ~0x02 & 0xF0

    EXPECT_EQ(CloseDevice(), static_cast<FT_STATUS>(FT_OK));
    EXPECT_EQ(DeviceOpen(), 0);
}

TEST_F(FtdiCommsTest, FailedOpenShowsTheMessage)
{
    std::vector<std::string> shown;
    setOpenDeviceMessageSink(
        [&shown](const std::string &title, const std::string &text) { shown.push_back(title + "|" + text); });
    EXPECT_NE(OpenDevice(3), static_cast<FT_STATUS>(FT_OK));
    setOpenDeviceMessageSink({});
    EXPECT_EQ(shown, (std::vector<std::string>{"Error opening USB Device|Could not open device 0"}));
    EXPECT_EQ(DeviceOpen(), 0);
}
