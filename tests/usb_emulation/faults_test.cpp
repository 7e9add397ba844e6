// A chip that fails a control request or stalls a bulk transfer: the
// program treats it as any failing driver call. Connecting fails without a
// message and is tried again on every tick; the first failed write marks the
// link lost at once, and the watchdog opens the board again.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/dac_settings.h"
#include "src/app/state.h"
#include "tests/support/settled_link.h"
#include "tests/usb_emulation/ftdi_requests.h"

using vboard::DriverCall;

class EmulatedFaults : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        useCompleteSettings();
    }

    static void watchdogTick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }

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
        {usbemu::kFtdiReset, std::nullopt, DriverCall::Open},        // libftdi resets the chip as it opens it
        {usbemu::kFtdiSetBaudRate, 0x8003, DriverCall::SetBaudRate}, // 921600, not the 9600 of the opening
        {usbemu::kFtdiSetBitMode, 0x01BF, DriverCall::SetBitMode},   // asynchronous bit-bang, mask 0xBF
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << int(c.request));
        freshProgram();
        vboard::board().setRecording(true);
        vboard::board().clearCalls();
        usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
        chip.stallRequest(c.request, c.value);
        runProgram([&] {
            EXPECT_EQ(usbLed(), 0);
            EXPECT_EQ(WaitingForBoard, 1);
            watchdogTick();
            watchdogTick();
            EXPECT_EQ(usbLed(), 0);
            EXPECT_EQ(BoardConnected, 0);
        });
        // Start-up and both ticks each tried once, and failed at that call.
        const std::vector<FT_STATUS> failed = statuses(c.failingCall);
        ASSERT_EQ(failed.size(), 3u);
        for (FT_STATUS status : failed)
            EXPECT_NE(status, FT_OK);
        EXPECT_EQ(messages, std::vector<std::string>{});
        testbed->unplug(chip);
    }
}

TEST_F(EmulatedFaults, AStalledBulkTransferLosesTheLinkUntilTheWatchdogOpensTheBoardAgain)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.setAdcInput(3, 0.362);
    runProgram([&] {
        usblink::settle();
        vboard::board().setRecording(true);
        chip.stallBulkOut(true);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -0.5);
        CB_DAC(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_COMMIT, nullptr, 0, 0);
        usblink::settle();
        EXPECT_EQ(usbLed(), 0) << "the first failed write loses the link at once";
        EXPECT_EQ(BoardConnected, 0);
        EXPECT_EQ(statuses(DriverCall::Write), std::vector<FT_STATUS>{FT_IO_ERROR})
            << "nothing more of the frame, nor the register load after it, is tried";
        EXPECT_EQ(OutputQueue.count, 0) << "the bytes of a failed write are dropped";

        fireTimerSettled(RAW, RAW_CMD_ADC);
        EXPECT_EQ(statuses(DriverCall::Write).size(), 1u) << "no transfer on a lost link";
        EXPECT_EQ(statuses(DriverCall::GetBitMode).size(), 0u);
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");

        chip.stallBulkOut(false);
        watchdogTick();
        EXPECT_EQ(usbLed(), 1);
        chip.withBoard([](vboard::BoardModel &board) {
            EXPECT_TRUE(board.dacSetUp(0) && board.dacSetUp(1));
            EXPECT_EQ(board.controlRegister(), AmpRegImage);
        });
        fireTimerSettled(RAW, RAW_CMD_ADC);
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "32.00 degC");
    });
    EXPECT_EQ(messages, std::vector<std::string>{});
}
