/*
 * Joins the code last sent to a DAC channel with pointers into the slider table, matched by the
 * current chip variant, and tells the link's state.
 */
#include "workbench/dac_channels.h"

#include "src/app/state.h"
#include "src/lowlevel.h"

namespace workbench
{

DacChannel dacChannel(int channel)
{
    DacChannel result{lastDacCode(channel), {}};
    for (const sliders::Slider &slider : sliders::kSliders)
        if (slider.channel[ChipVariant] == channel)
            result.driven.push_back(&slider);
    return result;
}

bool boardTakesCodes()
{
    return BoardConnected == 1 && usb_linkFailedQ() == 0;
}

} // namespace workbench
