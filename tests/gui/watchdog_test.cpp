// The connection watchdog ticking against the virtual board.
#include <gtest/gtest.h>
#include <string>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/arrival_poll.h"
#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/lowlevel.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace
{

class Watchdog : public ::testing::Test
{
  protected:
    void SetUp() override { startWithoutBoard(); }
    void TearDown() override { resetAllForTest(); }

    // The main panel as start-up leaves it when no board answered.
    static void startWithoutBoard()
    {
        resetAllForTest();
        ui::registerCtrlCallback("CBTimer", CBTimer);
        ui::registerCtrlCallback("CBArrivalPoll", CBArrivalPoll);
        PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
        ASSERT_GE(PANELMAIN, 0);
        ui::displayPanel(PANELMAIN);
        WaitingForBoard = 1;
        BoardConnected = 0;
        settledBoard().setRecording(true);
    }

    static void tick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }
    static void poll() { fireTimerSettled(PANELMAIN, PANELMAIN_ARRIVAL_POLL); }

    static int attribute(int control, ui::CtrlAttr attr)
    {
        int value = -1;
        ui::getCtrlAttribute(PANELMAIN, control, attr, &value);
        return value;
    }
    static bool pleaseWaitShown() { return attribute(PANELMAIN_T_PLEASE_WAIT, ui::ATTR_VISIBLE) == 1; }
    static bool ampladjShown() { return attribute(PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE) == 1; }
    static int usbLed()
    {
        int value = -1;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, &value);
        return value;
    }
    static std::string chipType()
    {
        std::string text;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_CHIP_TYPE, &text);
        return text;
    }
    static int opens()
    {
        int count = 0;
        for (const vboard::DriverCall &call : settledBoard().calls())
            count += call.kind == vboard::DriverCall::Open;
        return count;
    }
};

TEST_F(Watchdog, BlinksWithoutABoardAndConnectsOnTheFirstTickAfterItIsPluggedIn)
{
    ASSERT_TRUE(pleaseWaitShown());
    for (bool shown : {false, true, false, true}) {
        tick();
        EXPECT_EQ(pleaseWaitShown(), shown);
        EXPECT_EQ(usbLed(), 0);
    }
    EXPECT_EQ(opens(), 0);

    settledBoard().enable("VORX_4271-EV");
    tick();

    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(BoardConnected, 1);
    EXPECT_EQ(WaitingForBoard, 0);
    EXPECT_EQ(chipType(), "VORX_4271");
    EXPECT_FALSE(ampladjShown());
    for (int i = 0; i < 3; ++i) {
        tick();
        EXPECT_FALSE(pleaseWaitShown());
    }
    EXPECT_EQ(opens(), 1);
}

TEST_F(Watchdog, AnUnpluggedBoardTurnsTheLedOffAndIsReopenedAndSetUpAgain)
{
    settledBoard().enable("VORX_4270-EV");
    tick();
    ASSERT_EQ(usbLed(), 1);

    settledBoard().unplug();
    tick();
    EXPECT_EQ(usbLed(), 0);
    EXPECT_EQ(BoardConnected, 0);
    tick();
    EXPECT_FALSE(pleaseWaitShown()); // does not blink again

    settledBoard().clearHistory();
    settledBoard().clearCalls();
    settledBoard().plug();
    tick();
    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(BoardConnected, 1);
    EXPECT_EQ(opens(), 1);
    // The board lost its power: its DACs are set up again and the register is loaded.
    EXPECT_TRUE(settledBoard().dacSetUp(0));
    EXPECT_TRUE(settledBoard().dacSetUp(1));
    EXPECT_FALSE(settledBoard().registerHistory().empty());
    EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
}

TEST_F(Watchdog, TheArrivalPollOpensAPluggedInBoardBeforeTheNextTickAndKeepsQuietWhileOneIsOpen)
{
    poll();
    EXPECT_EQ(opens(), 0);
    EXPECT_TRUE(pleaseWaitShown()); // only the tick blinks

    settledBoard().enable("VORX_4270-EV");
    poll();
    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(BoardConnected, 1);
    EXPECT_EQ(WaitingForBoard, 0);
    EXPECT_EQ(opens(), 1);

    settledBoard().clearCalls();
    poll();
    poll();
    EXPECT_TRUE(settledBoard().calls().empty()); // not even a listing with a board open

    settledBoard().unplug();
    tick();
    ASSERT_EQ(usbLed(), 0);
    settledBoard().clearHistory();
    settledBoard().clearCalls();
    settledBoard().plug();
    poll();
    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(opens(), 1);
    EXPECT_TRUE(settledBoard().dacSetUp(0));
    EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
}

TEST_F(Watchdog, TheArrivalPollAsksNothingWhileTheTicksQuestionIsUnderWay)
{
    settledBoard().enable("VORX_4270-EV");
    ui::testing::fireTimer(PANELMAIN, PANELMAIN_TIMER); // its answer waits for the settle below
    ui::testing::fireTimer(PANELMAIN, PANELMAIN_ARRIVAL_POLL);
    usblink::settle();

    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(opens(), 1); // a second listing, answered before the opening ran, would open it again
}

TEST_F(Watchdog, ABoardListedButNotOpenableIsRetriedOnEveryTick)
{
    settledBoard().enable("VORX_4270-EV");
    settledBoard().setOpenable(false);
    for (int i = 1; i <= 3; ++i) {
        tick();
        EXPECT_EQ(usbLed(), 0);
        EXPECT_EQ(BoardConnected, 0);
        EXPECT_EQ(opens(), i);
    }
    EXPECT_EQ(WaitingForBoard, 1);

    settledBoard().setOpenable(true);
    tick();
    EXPECT_EQ(usbLed(), 1);
    EXPECT_EQ(opens(), 4);
}

TEST_F(Watchdog, TheChipTypeFollowsTheVariantThatTheConnectionLeaves)
{
    const struct {
        const char *first;
        const char *second;
        const char *shownAfterSecond;
    } cases[] = {
        {"VORX_4271-EV", "VORX_4270-EV", "VORX_4271"}, // the variant is never set back
        {"VORX_4270-EV", "VORX_4271-EV", "VORX_4271"},
        {"VORX_4270-EV", "ZUV-0001", "VORX_4270"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        startWithoutBoard();
        settledBoard().enable(c.first);
        tick();
        EXPECT_EQ(chipType(), std::string(c.first).substr(0, 9));
        EXPECT_EQ(ampladjShown(), ChipVariant == 0);

        settledBoard().unplug();
        tick();
        settledBoard().setDescription(c.second);
        settledBoard().plug();
        tick();
        EXPECT_EQ(usbLed(), 1);
        EXPECT_EQ(chipType(), c.shownAfterSecond);
        EXPECT_EQ(ampladjShown(), std::string(c.shownAfterSecond) == "VORX_4270");
    }
}

} // namespace
