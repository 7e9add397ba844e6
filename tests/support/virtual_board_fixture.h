// A fixture with every module at its start values and the virtual boards
// off until a test enables one; the ADC's waits are recorded instead of
// slept, and advance the chips' clock as if they had passed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_board/virtual_board.h"
#include "src/lowlevel.h"
#include "tests/support/fake_bus_clock.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"
#include "ui/toolkit_testing.h"

class VirtualBoardTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        ui::testing::setDelayHandler([this](double seconds) {
            delays.push_back(seconds);
            clock.advance(seconds);
        });
    }

    void TearDown() override { resetAllForTest(); }

    // Enables the board with this description and connects to it.
    void connect(const std::string &description = "VORX_4270-EV")
    {
        settledBoard().enable(description);
        ASSERT_EQ(init_usb(), 1);
    }

    // Starts recording driver calls from here on.
    void record()
    {
        settledBoard().clearCalls();
        settledBoard().setRecording(true);
    }

    static std::vector<std::vector<uint8_t>> writes() { return settledBoard().writes(); }

    std::vector<double> delays;
    FakeBusClock clock;
};
