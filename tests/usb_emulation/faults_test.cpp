// A chip that fails a control request or stalls a bulk transfer: the
// program treats it as any failing driver call. Connecting fails without a
// message and is tried again on every tick; a failed write is not examined.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "tests/usb_emulation/ftdi_requests.h"

using vboard::DriverCall;

class EmulatedFaults : public EmulatedUsbTest {
protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        useCompleteSettings();
    }

    static void watchdogTick() { ui::testing::fireTimer(PANELMAIN, PANELMAIN_TIMER); }

    // The statuses of the driver calls of this kind recorded so far.
    static std::vector<FT_STATUS> statuses(DriverCall::Kind kind)
    {
        std::vector<FT_STATUS> found;
        for (const DriverCall &call : vboard::board().calls())
            if (call.kind == kind)
                found.push_back(call.status);
        return found;
    }
};

TEST_F(EmulatedFaults, AFailedControlRequestFailsTheConnectionWhichIsRetriedOnEveryTick)
{
    struct Case {
        uint8_t request;
        std::optional<uint16_t> value;
        DriverCall::Kind failingCall;
    };
    const Case cases[] = {
        {usbemu::kFtdiReset, std::nullopt, DriverCall::Open},          // libftdi resets the chip as it opens it
        {usbemu::kFtdiSetBaudRate, 0x8003, DriverCall::SetBaudRate},   // 921600, not the 9600 of the opening
        {usbemu::kFtdiSetBitMode, 0x01BF, DriverCall::SetBitMode},     // asynchronous bit-bang, mask 0xBF
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << int(c.request));
        freshProgram();
        vboard::board().setRecording(true);
        vboard::board().clearCalls();
        usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
        chip.stallRequest(c.request, c.value);
        EXPECT_EQ(runProgram([&] {
                      EXPECT_EQ(usbLed(), 0);
                      EXPECT_EQ(WaitingForBoard, 1);
                      watchdogTick();
                      watchdogTick();
                      EXPECT_EQ(usbLed(), 0);
                      EXPECT_EQ(BoardConnected, 0);
                  }),
                  0);
        // Start-up and both ticks each tried once, and failed at that call.
        const std::vector<FT_STATUS> failed = statuses(c.failingCall);
        ASSERT_EQ(failed.size(), 3u);
        for (FT_STATUS status : failed)
            EXPECT_NE(status, FT_OK);
        EXPECT_EQ(messages, std::vector<std::string>{});
        testbed->unplug(chip);
    }
}

TEST_F(EmulatedFaults, AStalledBulkTransferIsAFailedWriteThatNothingExamines)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.setAdcInput(3, 0.362);
    EXPECT_EQ(runProgram([&] {
                  vboard::board().setRecording(true);
                  chip.stallBulkOut(true);
                  dac_write(4, 1000, 0);
                  ui::testing::fireTimer(RAW, RAW_CMD_ADC);
                  watchdogTick();
                  EXPECT_EQ(usbLed(), 1) << "a failed write does not disconnect";
                  const std::vector<FT_STATUS> writes = statuses(DriverCall::Write);
                  ASSERT_FALSE(writes.empty());
                  for (FT_STATUS status : writes)
                      EXPECT_EQ(status, FT_IO_ERROR);
                  EXPECT_EQ(OutputQueue.count, 0) << "the bytes of a failed write are dropped";

                  chip.stallBulkOut(false);
                  dac_write(4, 1000, 0);
                  chip.withBoard([](vboard::BoardModel &board) { EXPECT_EQ(board.dacOutput(4), 1000); });
              }),
              0);
    EXPECT_EQ(messages, std::vector<std::string>{});
}
