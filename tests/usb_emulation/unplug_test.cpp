// Unplugging the emulated chip while the program runs, also in the middle of
// a write, and plugging it in again: the watchdog turns the LED off, keeps
// polling and reconnects, and nothing crashes or hangs.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <set>

#include "src/app/state.h"
#include "tests/support/settled_link.h"

class EmulatedUnplug : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        useCompleteSettings();
    }

    static void watchdogTick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }
    static void readBackTick() { fireTimerSettled(RAW, RAW_CMD_ADC); }

    // Power back, plugged in again, the next tick: the board is connected.
    void plugInAgainAndExpectTheBoardBack(usbemu::EmulatedFtdiChip &chip)
    {
        chip.powerOn();
        testbed->plug(chip);
        watchdogTick();
        EXPECT_EQ(usbLed(), 1);
        EXPECT_EQ(BoardConnected, 1);
        EXPECT_EQ(chip.bitMode(), 1);
        EXPECT_EQ(chip.bitMask(), 0xBF);
        chip.withBoard([](vboard::BoardModel &board) { EXPECT_EQ(board.counters().malformedFrames, 0u); });
    }
};

TEST_F(EmulatedUnplug, WhileRunningTheLedGoesOffAndThePlugReconnects)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    runProgram([&] {
        EXPECT_EQ(usbLed(), 1);
        testbed->unplug(chip);
        readBackTick(); // every transfer on the stale handle fails
        dac_write(4, 1000, 0);
        watchdogTick();
        EXPECT_EQ(usbLed(), 0);
        EXPECT_EQ(BoardConnected, 0);
        watchdogTick(); // the watchdog goes on polling
        EXPECT_EQ(usbLed(), 0);
        plugInAgainAndExpectTheBoardBack(chip);
    });
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(EmulatedUnplug, AReplugBetweenTwoTicksIsCaughtAndTheBoardTakesThePanel)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.setAdcInput(3, 0.362);
    runProgram([&] {
        testbed->unplug(chip);
        plugInAgainAndExpectTheBoardBack(chip);
        chip.withBoard([](vboard::BoardModel &board) {
            EXPECT_TRUE(board.dacSetUp(0) && board.dacSetUp(1));
            EXPECT_EQ(board.controlRegister(), AmpRegImage);
        });
        readBackTick();
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "32.00 degC");
    });
}

TEST_F(EmulatedUnplug, InTheMiddleOfAWrite)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    runProgram([&] {
        chip.leaveBusDuringWrite(10); // of the DAC frame's 36 bytes
        dac_write(4, 1000, 0);
        usblink::settle();
        EXPECT_TRUE(chip.gone());
        testbed->unplug(chip);
        watchdogTick();
        EXPECT_EQ(usbLed(), 0);
        plugInAgainAndExpectTheBoardBack(chip);
        dac_write(15, 2000, 1); // a forced write sets the DACs up again
        usblink::settle();
        chip.withBoard([](vboard::BoardModel &board) { EXPECT_EQ(board.dacOutput(15), 2000); });
    });
}

// The bus numbers devices from 2 to 127 and round again, as a kernel does:
// past the 127th arrival the chip comes back on a number used before, and
// the program still finds and opens it.
TEST_F(EmulatedUnplug, ABoardReplugMoreTimesThanTheBusHasNumbersIsStillFound)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    runProgram([&] {
        std::set<int> numbers;
        for (int replug = 0; replug < 130; ++replug) {
            testbed->unplug(chip);
            chip.powerOn();
            testbed->plug(chip);
            const int number = testbed->deviceNumber(chip);
            ASSERT_GE(number, 2);
            ASSERT_LE(number, 127);
            numbers.insert(number);
        }
        EXPECT_EQ(numbers.size(), 126u) << "every number but the root hub's, each used again";
        watchdogTick();
        EXPECT_EQ(usbLed(), 1);
        EXPECT_EQ(chip.bitMode(), 1);
        EXPECT_EQ(chip.bitMask(), 0xBF);
    });
}
