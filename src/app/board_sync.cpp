#include "src/app/board_sync.h"

#include "src/app/control_register.h"
#include "src/app/output_clock.h"
#include "src/app/register_image.h"
#include "src/app/slider_apply.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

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
    loadRegisterAsThePanelShows();
    showOutputClock();
    for (int i = 0; i < sliders::kReplayOrder.count; ++i)
        applySlider(PANELMAIN, sliders::kReplayOrder.controls[i]);
}

void bringBoardToPanel()
{
    loadIdleDacPattern();
    replayPanelToBoard();
}

void replayLastSentToBoard()
{
    constexpr int kChannels = kFullScaleChannel + 1;
    for (int channel = 0; channel < kChannels; ++channel)
        dac_write(channel, lastDacCode(channel), channel == 0 ? 1 : 0); // the first one sets the DACs up
    loadRegister();
}
