// RAW: the values read back from the board, in volts, and the register
// settings the read-back reports as text.
#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace ui
{
namespace
{

using K = ControlKind;

constexpr int kRowPitch = 30;
constexpr int kFirstRow = 14;
constexpr int kLeftNumerics = 112;
constexpr int kRightNumerics = 336;
constexpr int kNumericWidth = 72;
constexpr int kCaptionLeft = 232;
constexpr int kStringLeft = 368;
constexpr int kStringTop = 124;

constexpr int rowTop(int row)
{
    return kFirstRow + row * kRowPitch;
}

ControlDefinition readout(const char *constant, const char *label, int digits, int row, int left)
{
    return {.constant = constant,
            .kind = K::Numeric,
            .label = label,
            .labelPlace = LabelPlace::Left,
            .top = rowTop(row),
            .left = left,
            .width = kNumericWidth,
            .minimum = 0.0,
            .maximum = 0.0,
            .digits = digits,
            .initial = 0.0,
            .limited = false,
            .indicator = true};
}

ControlDefinition volts(const char *constant, int row, int numericLeft)
{
    return {.constant = constant,
            .kind = K::TextMessage,
            .top = rowTop(row) + 2,
            .left = numericLeft + kNumericWidth + 5,
            .text = "Volts"};
}

ControlDefinition stringReadout(const char *constant, int row)
{
    return {.constant = constant,
            .kind = K::String,
            .top = kStringTop + row * kRowPitch,
            .left = kStringLeft,
            .width = 84,
            .height = 22,
            .indicator = true};
}

ControlDefinition caption(const char *constant, const char *text, int row)
{
    return {.constant = constant,
            .kind = K::TextMessage,
            .top = kStringTop + row * kRowPitch + 3,
            .left = kCaptionLeft,
            .text = text};
}

std::vector<ControlDefinition> rawControls()
{
    return {
        {.constant = "RAW_QUITPANELRAW",
         .kind = K::CommandButton,
         .label = "CLOSE",
         .top = 390,
         .left = 190,
         .width = 80,
         .height = 28,
         .callback = "quitrawdata"},
        readout("RAW_ADC2", "DCYC1", 4, 2, kRightNumerics),
        readout("RAW_ADC1", "DCYC0", 4, 1, kRightNumerics),
        readout("RAW_NUM_TUNE4", "Tune4", 2, 11, kLeftNumerics),
        readout("RAW_NUM_TUNE3", "Tune3", 2, 10, kLeftNumerics),
        readout("RAW_NUM_TUNE2", "Tune2", 2, 9, kLeftNumerics),
        readout("RAW_TX_XADJ", "Data Eye Cross", 2, 8, kLeftNumerics),
        readout("RAW_NUM_TUNE2_8", "Data Peak", 2, 7, kLeftNumerics),
        readout("RAW_TX_AMPLADJ", "Data Amplitude", 2, 6, kLeftNumerics),
        readout("RAW_NUM_TUNE2_6", "Clock Peak", 2, 5, kLeftNumerics),
        readout("RAW_TX_CLKAMPL", "Clock Amplitude", 2, 4, kLeftNumerics),
        readout("RAW_TX_PHADJ", "Clock Doubler", 2, 3, kLeftNumerics),
        readout("RAW_TX_SKEW", "Skew", 2, 2, kLeftNumerics),
        readout("RAW_TX_DLYADJ", "Delay", 2, 1, kLeftNumerics),
        readout("RAW_NUM_TUNE1", "Tune1", 2, 0, kLeftNumerics),
        readout("RAW_ADC3", "Temp", 4, 0, kRightNumerics),
        // "Volts" beside each numeric, in the order of the numerics above.
        volts("RAW_TXTMESSA", 2, kRightNumerics),
        volts("RAW_TXTMESSA_2", 1, kRightNumerics),
        volts("RAW_TXTMESSA_3", 11, kLeftNumerics),
        volts("RAW_TXTMESSA_4", 10, kLeftNumerics),
        volts("RAW_TXTMESSA_5", 9, kLeftNumerics),
        volts("RAW_TXTMESSA_6", 8, kLeftNumerics),
        volts("RAW_TXTMESSA_7", 7, kLeftNumerics),
        volts("RAW_TXTMESSA_8", 6, kLeftNumerics),
        volts("RAW_TXTMESSA_9", 5, kLeftNumerics),
        volts("RAW_TXTMESSA_10", 4, kLeftNumerics),
        volts("RAW_TXTMESSA_11", 3, kLeftNumerics),
        volts("RAW_TXTMESSA_12", 2, kLeftNumerics),
        volts("RAW_TXTMESSA_13", 1, kLeftNumerics),
        volts("RAW_TXTMESSA_14", 0, kLeftNumerics),
        volts("RAW_TXTMESSA_15", 0, kRightNumerics),
        {.constant = "RAW_CMD_ADC",
         .kind = K::Timer,
         .label = "1000ms Read Data",
         .interval = 1.0,
         .callback = "CB_ReadADC"},
        stringReadout("RAW_STRING", 0),
        stringReadout("RAW_STRING_2", 1),
        stringReadout("RAW_STRING_3", 2),
        stringReadout("RAW_STRING_4", 3),
        stringReadout("RAW_STRING_5", 4),
        stringReadout("RAW_STRING_6", 5),
        stringReadout("RAW_STRING_7", 6),
        caption("RAW_TEXTMSG", "Tap1 Invert", 1),
        caption("RAW_TEXTMSG_2", "Tap2 Invert", 2),
        caption("RAW_TEXTMSG_3", "Tap3 Invert", 3),
        caption("RAW_TEXTMSG_4", "Tap4 Invert", 4),
        caption("RAW_TEXTMSG_5", "Delay Adjust polarity", 5),
        caption("RAW_TEXTMSG_6", "Output Clock", 6),
        caption("RAW_TEXTMSG_7", "Tap Threshold", 0),
    };
}

} // namespace

const PanelDefinition &rawPanelDefinition()
{
    static const PanelDefinition definition{
        .resource = uir::RAW,
        .constant = "RAW",
        .title = "Raw Data",
        .height = 430,
        .width = 459,
        .controls = rawControls(),
        .closeControl = RAW_QUITPANELRAW, // Escape presses CLOSE
    };
    return definition;
}

} // namespace ui
