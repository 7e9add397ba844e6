// The libftdi backend on a real FTDI chip. Runs only when VORX_HARDWARE_FTDI
// holds the description of an attached chip ("VORX_4270-EV" for an evaluation
// board, say); otherwise every case skips. The lines are driven only with
// every select high, so a board on the chip sees no frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d2xx/ftd2xx.h"
#include "platform/d2xx/libftdi_backend.h"
#include "platform/virtual_board/virtual_board.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"

namespace
{

constexpr uint32_t kProgramBaudRate = 921600;
constexpr uint8_t kOutputMask = 0xBF; // every line an output but ADC_DOUT (bit 6)
constexpr uint8_t kAsyncBitBang = 1;
constexpr uint8_t kSelectsHigh = 0x3C; // DAC0_CS, DAC1_CS, ADC_CS and SEN high: no device selected
constexpr int kSettleReads = 100;      // pin reads allowed for the chip to play out what it was sent

class LibftdiHardware : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        const char *named = std::getenv("VORX_HARDWARE_FTDI");
        if (!named || !*named)
            GTEST_SKIP() << "no FTDI chip named: set VORX_HARDWARE_FTDI to the description of an attached "
                            "FTDI chip (e.g. VORX_4270-EV) to run the libftdi hardware tests";
        description = named;
        index = listedIndex();
        ASSERT_GE(index, 0) << "no attached FTDI chip reports \"" << description << "\"";
    }

    void TearDown() override
    {
        if (opened)
            backend().close(device);
    }

    static d2xx::Backend &backend() { return d2xx::libftdiBackend(); }

    int listedIndex() const
    {
        const std::vector<d2xx::ListedDevice> devices = backend().list();
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].description == description)
                return static_cast<int>(i);
        return -1;
    }

    // Opens the chip and puts it into bit-bang mode as the program does.
    void openInBitBangMode()
    {
        ASSERT_EQ(backend().open(index, &device), FT_OK);
        opened = true;
        ASSERT_EQ(backend().setBaudRate(device, kProgramBaudRate), FT_OK);
        ASSERT_EQ(backend().setBitMode(device, kOutputMask, kAsyncBitBang), FT_OK);
    }

    // The output lines once the chip has played out every byte it was sent.
    uint8_t settledOutputs(uint8_t expected)
    {
        uint8_t pins = 0;
        for (int read = 0; read < kSettleReads; ++read) {
            EXPECT_EQ(backend().getBitMode(device, &pins), FT_OK);
            if ((pins & kOutputMask) == expected)
                break;
        }
        return pins & kOutputMask;
    }

    std::string description;
    int index = -1;
    d2xx::DeviceId device = 0;
    bool opened = false;
};

TEST_F(LibftdiHardware, TheDriverListsTheChipWithItsDescription)
{
    DWORD count = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    ASSERT_EQ(FT_GetDeviceInfoList(nodes.data(), &count), FT_OK);
    bool listed = false;
    for (DWORD i = 0; i < count; ++i)
        listed = listed || nodes[i].Description == description;
    EXPECT_TRUE(listed);
}

TEST_F(LibftdiHardware, OpensIntoBitBangModeAndTakesTheRateEitherSideOfIt)
{
    openInBitBangMode();
    EXPECT_EQ(backend().setBaudRate(device, kProgramBaudRate), FT_OK); // now divided by 4 for libftdi
}

TEST_F(LibftdiHardware, WrittenLevelsReachTheOutputLines)
{
    openInBitBangMode();
    for (const uint8_t levels :
         {uint8_t(kSelectsHigh), uint8_t(kSelectsHigh | 0x01), uint8_t(kSelectsHigh | 0x02),
          uint8_t(kSelectsHigh | 0x80), uint8_t(kSelectsHigh)}) {
        uint32_t written = 0;
        ASSERT_EQ(backend().write(device, &levels, 1, &written), FT_OK);
        EXPECT_EQ(written, 1u);
        EXPECT_EQ(settledOutputs(levels), levels) << "after writing " << int(levels);
    }
}

TEST_F(LibftdiHardware, AFullQueueGoesOutInOneWrite)
{
    openInBitBangMode();
    std::vector<uint8_t> clocking(1024);
    for (size_t i = 0; i < clocking.size(); ++i)
        clocking[i] = kSelectsHigh | (i % 2 ? 0x02 : 0x00); // SCLK toggling, nothing selected
    clocking.back() = kSelectsHigh | 0x01;
    uint32_t written = 0;
    ASSERT_EQ(backend().write(device, clocking.data(), clocking.size(), &written), FT_OK);
    EXPECT_EQ(written, clocking.size());
    EXPECT_EQ(settledOutputs(clocking.back()), clocking.back());
}

TEST_F(LibftdiHardware, AClosedHandleFailsEveryCall)
{
    openInBitBangMode();
    ASSERT_EQ(backend().close(device), FT_OK);
    opened = false;
    const uint8_t levels = kSelectsHigh;
    uint32_t written = 0;
    uint8_t pins = 0;
    EXPECT_NE(backend().write(device, &levels, 1, &written), FT_OK);
    EXPECT_NE(backend().getBitMode(device, &pins), FT_OK);
    EXPECT_NE(backend().setBitMode(device, kOutputMask, kAsyncBitBang), FT_OK);
    EXPECT_NE(backend().setBaudRate(device, kProgramBaudRate), FT_OK);
    EXPECT_NE(backend().close(device), FT_OK);
}

} // namespace
