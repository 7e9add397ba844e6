// PANEL3WIRE: one switch per bit of the chip's 32-bit control register, in
// two columns (bits 31..16 on the left, 15..0 on the right, top to bottom),
// each labelled to its right.
#include "platform/board/register_bits.h"
#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace ui
{
namespace
{

using K = ControlKind;

constexpr int kFirstRowTop = 14;
constexpr int kRowPitch = 34;
constexpr int kLeftColumn = 14;
constexpr int kRightColumn = 226;
constexpr int kSwitchWidth = 38;
constexpr int kSwitchHeight = 28;

constexpr int rowTop(int bit)
{
    return kFirstRowTop + (bit >= 16 ? 31 - bit : 15 - bit) * kRowPitch;
}
constexpr int columnLeft(int bit)
{
    return bit >= 16 ? kLeftColumn : kRightColumn;
}

// The switch at a bit's place, with the bit's caption.
ControlDefinition bitSwitch(const char *constant, int bit, bool indicator = false)
{
    return {.constant = constant,
            .kind = K::BinarySwitch,
            .label = board::kRegisterBits[bit].caption,
            .labelPlace = LabelPlace::Right,
            .top = rowTop(bit),
            .left = columnLeft(bit),
            .width = kSwitchWidth,
            .height = kSwitchHeight,
            .offText = "'0' ",
            .onText = "'1' ",
            .initialState = 0,
            .indicator = indicator,
            .callback = indicator ? "" : "CB_AmpReg"};
}

std::vector<ControlDefinition> registerControls()
{
    return {
        {.constant = "PANEL3WIRE_QUITPANEL3WIRE",
         .kind = K::CommandButton,
         .label = "CLOSE",
         .top = 574,
         .left = 181,
         .width = 80,
         .height = 28,
         .callback = "quitpanel"},
        bitSwitch("PANEL3WIRE_PREBUF_D", 0),
        bitSwitch("PANEL3WIRE_PREBUF_C", 1),
        bitSwitch("PANEL3WIRE_PREBUF_B", 2),
        bitSwitch("PANEL3WIRE_PREBUF_A", 3),
        bitSwitch("PANEL3WIRE_CH11_AN", 4),
        bitSwitch("PANEL3WIRE_CH10_AN", 5),
        bitSwitch("PANEL3WIRE_CH9_AN", 6),
        bitSwitch("PANEL3WIRE_CH8_AN", 7),
        bitSwitch("PANEL3WIRE_CH7_DIG", 8),
        bitSwitch("PANEL3WIRE_OUT_CLK_SEL", 24),
        bitSwitch("PANEL3WIRE_RING_TAPTHRESH", 25),
        bitSwitch("PANEL3WIRE_DLYADJ_POLARITY", 26),
        bitSwitch("PANEL3WIRE_RING_INV4", 27),
        bitSwitch("PANEL3WIRE_RING_INV3", 28),
        bitSwitch("PANEL3WIRE_CH1_DIG_4", 31),
        bitSwitch("PANEL3WIRE_RING_INV1", 30),
        bitSwitch("PANEL3WIRE_RING_INV2", 29),
        bitSwitch("PANEL3WIRE_CH6_DIG", 9),
        bitSwitch("PANEL3WIRE_CH5_DIG", 10),
        bitSwitch("PANEL3WIRE_CH4_DIG", 11),
        bitSwitch("PANEL3WIRE_CH3_DIG", 12),
        bitSwitch("PANEL3WIRE_CH2_DIG", 13),
        bitSwitch("PANEL3WIRE_CH1_DIG", 14),
        bitSwitch("PANEL3WIRE_NOT_USED_2", 23, true),
        bitSwitch("PANEL3WIRE_NOT_USED", 15, true),
        bitSwitch("PANEL3WIRE_CH7", 16),
        bitSwitch("PANEL3WIRE_CH6", 17),
        bitSwitch("PANEL3WIRE_CH5", 18),
        bitSwitch("PANEL3WIRE_CH4", 19),
        bitSwitch("PANEL3WIRE_CH3", 20),
        bitSwitch("PANEL3WIRE_CH2", 21),
        bitSwitch("PANEL3WIRE_CH1", 22),
        // The frame around the four pre-buffer switches and their mode switch.
        {.constant = "PANEL3WIRE_DECORATION_8",
         .kind = K::Decoration,
         .top = rowTop(3) - 6,
         .left = kRightColumn - 8,
         .width = 442 - kRightColumn + 2,
         .height = 4 * kRowPitch + 6},
        {.constant = "PANEL3WIRE_PREBUF_CTRL",
         .kind = K::BinarySwitch,
         .label = "Prebuf Control",
         .labelPlace = LabelPlace::Top,
         .top = rowTop(2) + 10,
         .left = 362,
         .width = 66,
         .height = kSwitchHeight,
         .offText = "Manual",
         .onText = "AUTO",
         .initialState = 1},
    };
}

} // namespace

const PanelDefinition &registerPanelDefinition()
{
    static const PanelDefinition definition{
        .resource = uir::PANEL3WIRE,
        .constant = "PANEL3WIRE",
        .title = "PANEL3WIRE",
        .height = 651,
        .width = 442,
        .controls = registerControls(),
        .closeControl = PANEL3WIRE_QUITPANEL3WIRE, // Escape presses CLOSE
    };
    return definition;
}

} // namespace ui
