#include "src/app/board_sync.h"

#include <array>

#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// The DAC-driving sliders, replayed in this order.
constexpr std::array kReplayOrder{
    PANELMAIN_NUM_VDDSHD, PANELMAIN_NUM_VDDSHC, PANELMAIN_NUM_SKEW,    PANELMAIN_NUM_PHADJ,
    PANELMAIN_NUM_XADJ,   PANELMAIN_NUM_VTH,    PANELMAIN_NUM_AMPLADJ, PANELMAIN_NUM_CLKAMPL,
    PANELMAIN_NUM_DLYADJ, PANELMAIN_NUM_TUNE1,  PANELMAIN_NUM_TUNE2,   PANELMAIN_NUM_TUNE3,
    PANELMAIN_NUM_TUNE4,
};

constexpr int kLastIdleChannel = 14;
constexpr int kFullScaleChannel = 15;
constexpr int kFullScale = 4095;

} // namespace

void loadIdleDacPattern()
{
    for (int channel = 0; channel <= kLastIdleChannel; ++channel)
        dac_write(channel, 0, 0);
    dac_write(kFullScaleChannel, kFullScale, kFullScale);
}

void replayPanelToBoard()
{
    CB_AmpReg(PANELMAIN, PANELMAIN_CH11_AN, ui::EVENT_COMMIT, nullptr, 0, 0);
    for (int control : kReplayOrder)
        CB_DAC(PANELMAIN, control, ui::EVENT_COMMIT, nullptr, 0, 0);
}

void bringBoardToPanel()
{
    loadIdleDacPattern();
    replayPanelToBoard();
}
