// Main panel and register panel loaded with the board-control callbacks,
// connected to the virtual board.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/fine_adjust.h"
#include "src/app/fine_panel_close.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

class BoardControlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        settledBoard().enable("VORX_4270-EV");
        ui::registerCtrlCallback("CB_DAC", CB_DAC);
        ui::registerCtrlCallback("CB_AmpReg", CB_AmpReg);
        ui::registerCtrlCallback("zoom", zoom);
        PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
        PANEL3WIRE = ui::loadPanel(0, "main.uir", uir::PANEL3WIRE);
        ASSERT_GT(PANELMAIN, 0);
        ASSERT_GT(PANEL3WIRE, 0);
        ASSERT_EQ(init_usb(), 1);
        BoardConnected = 1; // as start-up counts a board it opened, so that no timer opens it again
        // As start-up does: the DACs' set-up words before any slider moves.
        dac_write(15, 0, 1);
        settledBoard().clearHistory();
    }

    void TearDown() override { resetAllForTest(); }

    // Sets a main-panel slider and commits it, as the operator's release does.
    static void applySlider(int control, double value)
    {
        ui::setCtrlVal(PANELMAIN, control, value);
        CB_DAC(PANELMAIN, control, ui::EVENT_COMMIT, nullptr, 0, 0);
    }

    static void commitSwitch(int panel, int control, int value)
    {
        ui::setCtrlVal(panel, control, value);
        CB_AmpReg(panel, control, ui::EVENT_COMMIT, nullptr, 0, 0);
    }

    static double value(int panel, int control)
    {
        double v = 0.0;
        ui::getCtrlVal(panel, control, &v);
        return v;
    }

    static int switchValue(int panel, int control)
    {
        int v = -1;
        ui::getCtrlVal(panel, control, &v);
        return v;
    }

    static std::string text(int panel, int control)
    {
        std::string t;
        ui::getCtrlVal(panel, control, &t);
        return t;
    }

    static int attribute(int panel, int control, ui::CtrlAttr attr)
    {
        int v = -1;
        ui::getCtrlAttribute(panel, control, attr, &v);
        return v;
    }

    static double attribute(int panel, int control, ui::CtrlDoubleAttr attr)
    {
        double v = -1.0;
        ui::getCtrlAttribute(panel, control, attr, &v);
        return v;
    }

    static uint32_t chipRegister() { return settledBoard().controlRegister(); }
    static size_t registerLoads() { return settledBoard().registerHistory().size(); }
    // The code last loaded into a channel since the history was cleared; -1 when none.
    static int loadedCode(int channel)
    {
        int code = -1;
        for (const vboard::DacWord &w : settledBoard().dacHistory())
            if (w.chip == channel / 8 && (w.word >> 12) == channel % 8)
                code = w.word & 0xFFF;
        return code;
    }
    // Channel loads since the history was cleared (set-up words not counted).
    static size_t channelLoads()
    {
        size_t loads = 0;
        for (const vboard::DacWord &w : settledBoard().dacHistory())
            loads += (w.word >> 12) < 8 ? 1 : 0;
        return loads;
    }
    static bool bit(uint32_t word, int n) { return (word >> n) & 1u; }
};
