#include "src/app/output_clock.h"

#include "src/app/register_image.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kYellow = 0xFFFF00;
constexpr int kBlack = 0x000000;

// Shows the selected output clock: its LED lit, its picture button in front
// and usable, the diagram lines of its path yellow.
void showSelectedClock(int clock)
{
    const bool one = clock == 1;
    ui::setCtrlVal(PANELMAIN, one ? PANELMAIN_clock0_LED : PANELMAIN_clock1_LED, 0);
    ui::setCtrlVal(PANELMAIN, one ? PANELMAIN_clock1_LED : PANELMAIN_clock0_LED, 1);
    ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, clock);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK0, ui::ATTR_DIMMED, one ? 1 : 0);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK1, ui::ATTR_DIMMED, one ? 0 : 1);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK0, ui::ATTR_ZPLANE_POSITION, one ? 1 : 0);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK1, ui::ATTR_ZPLANE_POSITION, one ? 0 : 1);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, one ? kBlack : kYellow);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_18, ui::ATTR_LINE_COLOR, one ? kYellow : kBlack);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_19, ui::ATTR_LINE_COLOR, one ? kYellow : kBlack);
}

} // namespace

void selectOutputClock(int clock)
{
    showSelectedClock(clock);
    loadRegisterWithBit(reglayout::kOutputClockBit, clock != 0);
}

std::optional<int> outputClock()
{
    if (!loadedRegister())
        return std::nullopt;
    return reglayout::bitOf(AmpRegImage, reglayout::kOutputClockBit) ? 1 : 0;
}

std::string outputClockText()
{
    const std::optional<int> clock = outputClock();
    return clock ? "CLOCK " + std::to_string(*clock) : "not loaded yet";
}

void showOutputClock()
{
    if (const std::optional<int> clock = outputClock())
        showSelectedClock(*clock);
}
