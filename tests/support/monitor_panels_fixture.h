// The main and raw-data panels with the program's read-back and watchdog
// callbacks, and a VORX_4270-EV virtual board connected as start-up leaves
// it; everything reset around each test. The ADC's waits are skipped, and
// advance the chips' clock as if they had passed.
#pragma once

#include <gtest/gtest.h>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/readback.h"
#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/lowlevel.h"
#include "tests/support/fake_bus_clock.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

class MonitorPanelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        ui::testing::setDelayHandler([this](double seconds) { clock.advance(seconds); });
        ui::registerCtrlCallback("CB_ReadADC", CB_ReadADC);
        ui::registerCtrlCallback("CBTimer", CBTimer);
        PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
        RAW = ui::loadPanel(0, "main.uir", uir::RAW);
        ASSERT_GE(PANELMAIN, 0);
        ASSERT_GE(RAW, 0);
        settledBoard().enable("VORX_4270-EV");
        ASSERT_EQ(init_usb(), 1);
        BoardConnected = 1;
        showBoardInitialised();
    }

    void TearDown() override { resetAllForTest(); }

    static void readBackTick() { fireTimerSettled(RAW, RAW_CMD_ADC); }
    static void watchdogTick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }

    FakeBusClock clock;
};
