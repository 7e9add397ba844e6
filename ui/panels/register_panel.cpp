// PANEL3WIRE: one switch per bit of the chip's 32-bit control register, in
// two columns (bits 31..16 on the left, 15..0 on the right, top to bottom),
// each labelled to its right.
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

ControlDefinition bitSwitch(const char *constant, const char *label, int bit, bool indicator = false)
{
    return {.constant = constant,
            .kind = K::BinarySwitch,
            .label = label,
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
        bitSwitch("PANEL3WIRE_PREBUF_D", "Prebuf_D_bit0", 0),
        bitSwitch("PANEL3WIRE_PREBUF_C", "Prebuf_C_bit1", 1),
        bitSwitch("PANEL3WIRE_PREBUF_B", "Prebuf_B_bit2", 2),
        bitSwitch("PANEL3WIRE_PREBUF_A", "Prebuf_A_bit3", 3),
        bitSwitch("PANEL3WIRE_CH11_AN", "Ch11_An_bit4", 4),
        bitSwitch("PANEL3WIRE_CH10_AN", "Ch10_An_bit5", 5),
        bitSwitch("PANEL3WIRE_CH9_AN", "Ch9_An_bit6", 6),
        bitSwitch("PANEL3WIRE_CH8_AN", "Ch8_An_bit7", 7),
        bitSwitch("PANEL3WIRE_CH7_DIG", "Ch7_Dig_bit8", 8),
        bitSwitch("PANEL3WIRE_OUT_CLK_SEL", "Out Clock Select bit24", 24),
        bitSwitch("PANEL3WIRE_RING_TAPTHRESH", "Phase Polarity bit25", 25),
        bitSwitch("PANEL3WIRE_DLYADJ_POLARITY", "Skew Polarity bit26", 26),
        bitSwitch("PANEL3WIRE_RING_INV4", "Tap4 Inversion bit27", 27),
        bitSwitch("PANEL3WIRE_RING_INV3", "Tap3 Inversion bit28", 28),
        bitSwitch("PANEL3WIRE_CH1_DIG_4", "NOT USED bi31", 31),
        bitSwitch("PANEL3WIRE_RING_INV1", "Tap1 Inversion bit30", 30),
        bitSwitch("PANEL3WIRE_RING_INV2", "Tap2 Inversion bit29", 29),
        bitSwitch("PANEL3WIRE_CH6_DIG", "Ch6_Dig_bit9", 9),
        bitSwitch("PANEL3WIRE_CH5_DIG", "Ch5_Dig_bit10", 10),
        bitSwitch("PANEL3WIRE_CH4_DIG", "Ch4_Dig_bit11", 11),
        bitSwitch("PANEL3WIRE_CH3_DIG", "Ch3_Dig_bit12", 12),
        bitSwitch("PANEL3WIRE_CH2_DIG", "Ch2_Dig_bit13", 13),
        bitSwitch("PANEL3WIRE_CH1_DIG", "Ch1_Dig_bit14", 14),
        bitSwitch("PANEL3WIRE_NOT_USED_2", "NOT USED bit23", 23, true),
        bitSwitch("PANEL3WIRE_NOT_USED", "NOT USED bit15", 15, true),
        bitSwitch("PANEL3WIRE_CH7", "Ch7_bit16", 16),
        bitSwitch("PANEL3WIRE_CH6", "Ch6_bit17", 17),
        bitSwitch("PANEL3WIRE_CH5", "Ch5_bit18", 18),
        bitSwitch("PANEL3WIRE_CH4", "Ch4_bit19", 19),
        bitSwitch("PANEL3WIRE_CH3", "Ch3_bit20", 20),
        bitSwitch("PANEL3WIRE_CH2", "Ch2_bit21", 21),
        bitSwitch("PANEL3WIRE_CH1", "Ch1_bit22", 22),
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
