// PANELMAIN: the chip's block diagram. Controls in id order (2 .. 84).
#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"
#include "ui/panels/slider_steps.h"

namespace ui
{
namespace
{

using K = ControlKind;

constexpr const char *kZoomTip = "Double left-click to zoom in control";
constexpr const char *kInvertOff = "Invert\nOFF";
constexpr const char *kInvertOn = "Invert\nON";
constexpr const char *kAnalogOff = "<1/8 Analog\nOFF";
constexpr const char *kAnalogOn = "<1/8 Analog\nON";

// The tap block: one horizontal scale of 480 pixels for a weight of 1.0
// (60 pixels per eighth); every tap track starts at kTapLeft.
constexpr int kTapLeft = 96;
constexpr int kPixelsPerUnit = 480;
constexpr int kTapRow = 40;
constexpr int kTap1Top = 58;
constexpr int tapTop(int tap)
{
    return kTap1Top + (tap - 1) * kTapRow;
}
constexpr int tapLength(double maximum)
{
    return static_cast<int>(maximum * kPixelsPerUnit);
}
constexpr int kIndicatorGap = 20;
constexpr int kAnalogLeft = 740; // the column of "<1/8 Analog" switches

// Vertical slides of the data-output and clock stages.
constexpr int kDataStageTop = 254;
constexpr int kClockStageTop = 404;
constexpr int kStageTrack = 60;

// The block diagram's signal lines: the data line runs through the delay
// adjustments into the tap block, the clock line under the clock stages.
constexpr int kDataLine = 276;
constexpr int kClockLine = 504;
constexpr int kStageBottom = 498; // lower edge of a clock stage slide's display

// Scale over the tap sliders: "0/8" ... "8/8", 14 spaces between neighbours.
constexpr const char *kTapScale = "0/8              1/8              2/8              3/8              4/8"
                                  "              5/8              6/8              7/8              8/8 ";

ControlDefinition splitter(const char *constant, int top, int left, int width, int height)
{
    return {.constant = constant,
            .kind = K::Splitter,
            .top = top,
            .left = left,
            .width = width,
            .height = height};
}

ControlDefinition tapSlide(const char *constant, const char *label, int tap, double maximum, double initial,
                           int digits)
{
    return {.constant = constant,
            .kind = K::HorizontalSlide,
            .label = label,
            .labelPlace = LabelPlace::Right, // the row's name, after its value
            .top = tapTop(tap),
            .left = kTapLeft,
            .width = tapLength(maximum),
            .minimum = 0.0,
            .maximum = maximum,
            .increment = kTapStep,
            .digits = digits,
            .initial = initial,
            .tooltip = kZoomTip,
            .callback = "CB_DAC"};
}

ControlDefinition tapIndicator(const char *constant, int tap, double maximum)
{
    return {.constant = constant,
            .kind = K::HorizontalSlide,
            .top = tapTop(tap) + kIndicatorGap,
            .left = kTapLeft,
            .width = tapLength(maximum),
            .minimum = 0.0,
            .maximum = maximum,
            .increment = kTapStep,
            .digits = 2,
            .initial = 0.0,
            .indicator = true};
}

ControlDefinition verticalSlide(const char *constant, const char *label, int top, int left, double minimum,
                                double maximum, double initial)
{
    return {.constant = constant,
            .kind = K::VerticalSlide,
            .label = label,
            .labelPlace = LabelPlace::Top,
            .top = top,
            .left = left,
            .height = kStageTrack,
            .minimum = minimum,
            .maximum = maximum,
            .increment = kSliderStep,
            .digits = 2,
            .initial = initial,
            .callback = "CB_DAC"};
}

ControlDefinition delaySlide(const char *constant, const char *label, int top, int left)
{
    return {.constant = constant,
            .kind = K::HorizontalSlide,
            .label = label,
            .labelPlace = LabelPlace::Left,
            .top = top,
            .left = left,
            .width = 86,
            .minimum = -2.0,
            .maximum = 0.0,
            .increment = kSliderStep,
            .digits = 2,
            .initial = 0.0,
            .callback = "CB_DAC"};
}

ControlDefinition registerSwitch(const char *constant, const char *off, const char *on, int initial, int top,
                                 int left, int width)
{
    return {.constant = constant,
            .kind = K::BinarySwitch,
            .top = top,
            .left = left,
            .width = width,
            .height = 30,
            .offText = off,
            .onText = on,
            .initialState = initial,
            .callback = "CB_AmpReg"};
}

ControlDefinition led(const char *constant, const char *label, int top, int left)
{
    return {.constant = constant,
            .kind = K::Led,
            .label = label,
            .labelPlace = *label ? LabelPlace::Right : LabelPlace::None,
            .top = top,
            .left = left,
            .width = 16,
            .height = 16,
            .indicator = true};
}

ControlDefinition text(const char *constant, const char *value, TextStyle style, int top, int left,
                       int width = 0, int height = 0)
{
    return {.constant = constant,
            .kind = K::TextMessage,
            .top = top,
            .left = left,
            .width = width,
            .height = height,
            .text = value,
            .textStyle = style};
}

ControlDefinition frame(const char *constant, int top, int left, int width, int height)
{
    return {.constant = constant,
            .kind = K::Decoration,
            .top = top,
            .left = left,
            .width = width,
            .height = height};
}

ControlDefinition picture(const char *constant, const char *file, int top, int left, int width, int height)
{
    return {.constant = constant,
            .kind = K::Picture,
            .top = top,
            .left = left,
            .width = width,
            .height = height,
            .picture = file};
}

ControlDefinition clockButton(const char *constant, const char *label, const char *file)
{
    return {.constant = constant,
            .kind = K::PictureButton,
            .label = label,
            .top = 402,
            .left = 168,
            .width = 92,
            .height = 92,
            .picture = file,
            .callback = "CB_AmpReg"};
}

ControlDefinition dutyCycle(const char *constant, int top, int left)
{
    return {.constant = constant,
            .kind = K::Numeric,
            .label = "Duty Cycle",
            .labelPlace = LabelPlace::Left,
            .top = top,
            .left = left,
            .width = 62,
            .minimum = 0.0,
            .maximum = 100.0,
            .digits = 3,
            .initial = 0.0,
            .limited = false,
            .indicator = true};
}

std::vector<ControlDefinition> mainControls()
{
    return {
        // Vertical lines of the block diagram.
        splitter("PANELMAIN_SPLITTER_7", 226, 639, 2, 76),                // tap block to the data driver
        splitter("PANELMAIN_SPLITTER_8", 350, 334, 2, kClockLine - 348),  // clock to the delay adjustments
        splitter("PANELMAIN_SPLITTER_6", kStageBottom, 590, 2, 6),        // clock line to "Peak"
        splitter("PANELMAIN_SPLITTER_19", 453, 142, 3, 32),               // clock 1 input to the selector
        splitter("PANELMAIN_SPLITTER_13", 226, 620, 2, kClockLine - 224), // clock to the tap block
        splitter("PANELMAIN_SPLITTER_12", 226, 560, 2, kDataLine - 224),  // data into the tap block
        splitter("PANELMAIN_SPLITTER_5", kStageBottom, 368, 2, 6),        // clock line to "Clock Multiplier"
        splitter("PANELMAIN_SPLITTER_4", kStageBottom, 464, 2, 6),        // clock line to "Amplitude"
        splitter("PANELMAIN_SPLITTER_3", 416, 108, 2, 10),                // clock 0 to its duty-cycle monitor
        splitter("PANELMAIN_SPLITTER_2", 454, 737, 2, 26), // clock output to its duty-cycle monitor
        splitter("PANELMAIN_SPLITTER_9", 440, 284, 2, kClockLine - 438), // clock selector output
        splitter("PANELMAIN_SPLITTER", 446, 639, 2, kClockLine - 444),   // clock line to the clock driver
        led("PANELMAIN_USB_ALIVE", "USB", 530, 656),
        {.constant = "PANELMAIN_CHECKBOX_DEBUG",
         .kind = K::CheckBox,
         .label = "debug",
         .top = 528,
         .left = 12,
         .initialState = 0,
         .callback = "CB_Debug"},
        verticalSlide("PANELMAIN_NUM_XADJ", "Eye Cross ", kDataStageTop, 806, -4.0, 4.0, -2.0),
        verticalSlide("PANELMAIN_NUM_VDDSHD", "Peak ", kDataStageTop, 748, -1.5, 0.0, -0.75),
        verticalSlide("PANELMAIN_NUM_PHADJ", "Clock Multiplier", kClockStageTop, 344, -2.2, 0.0, 0.0),
        verticalSlide("PANELMAIN_NUM_VTH", "VTH", kDataStageTop, 866, -2.0, 0.0, -1.1),
        {.constant = "PANELMAIN_NUM_AMPLADJ",
         .kind = K::VerticalSlide,
         .label = "1/8 Analog Amplitude ",
         .labelPlace = LabelPlace::Top,
         .top = 70,
         .left = 862,
         .height = 114,
         .minimum = -2.2,
         .maximum = 0.0,
         .increment = kSliderStep,
         .digits = 2,
         .initial = -1.1,
         .callback = "CB_DAC"},
        verticalSlide("PANELMAIN_NUM_VDDSHC", "Peak", kClockStageTop, 566, -1.5, -0.3, -0.75),
        verticalSlide("PANELMAIN_NUM_CLKAMPL", "Amplitude", kClockStageTop, 440, -1.9, -0.4, -1.9),
        registerSwitch("PANELMAIN_RING_INV4", kInvertOff, kInvertOn, 0, tapTop(4) + 4, 14, 74),
        registerSwitch("PANELMAIN_RING_INV3", kInvertOff, kInvertOn, 0, tapTop(3) + 4, 14, 74),
        registerSwitch("PANELMAIN_RING_INV2", kInvertOff, kInvertOn, 0, tapTop(2) + 4, 14, 74),
        registerSwitch("PANELMAIN_RING_INV1", kInvertOff, kInvertOn, 0, tapTop(1) + 4, 14, 74),
        picture("PANELMAIN_PICTURE_21", ":/pictures/clock_path.svg", 396, 144, 140, 110),
        led("PANELMAIN_clock0_LED", "", 378, 116),
        led("PANELMAIN_clock1_LED", "", 452, 116),
        {.constant = "PANELMAIN_TIMER", .kind = K::Timer, .interval = 0.5, .callback = "CBTimer"},
        tapSlide("PANELMAIN_NUM_TUNE4", "Tap 4", 4, 0.375, 0.09, 2),
        tapSlide("PANELMAIN_NUM_TUNE3", "Tap 3", 3, 0.5, 0.1574468085106383, 2),
        tapSlide("PANELMAIN_NUM_TUNE2", "Tap 2", 2, 1.0, 0.16808510638297872, 2),
        tapSlide("PANELMAIN_NUM_TUNE1", "Tap 1", 1, 0.375, 0.02142857142857143, 14),
        {.constant = "PANELMAIN_TEXTMSG_4",
         .kind = K::TextMessage,
         .top = 36,
         .left = kTapLeft - 4,
         .text = kTapScale,
         .textStyle = TextStyle::Scale,
         .markPitch = kPixelsPerUnit / 8},
        frame("PANELMAIN_DECORATION", 28, 6, 918, 198),
        {.constant = "PANELMAIN_CMDQUIT",
         .kind = K::CommandButton,
         .label = "&Quit",
         .top = 524,
         .left = 90,
         .width = 80,
         .height = 26,
         .callback = "QuitAll"},
        // Horizontal lines of the block diagram.
        splitter("PANELMAIN_SPLITTER_17", kDataLine, 12, 128, 2),   // data input
        splitter("PANELMAIN_SPLITTER_16", 425, 12, 132, 3),         // clock 0 input
        splitter("PANELMAIN_SPLITTER_18", 482, 12, 133, 3),         // clock 1 input
        splitter("PANELMAIN_SPLITTER_11", kDataLine, 330, 10, 2),   // fine to coarse adjustment
        splitter("PANELMAIN_SPLITTER_14", kDataLine, 530, 32, 2),   // coarse adjustment to the tap block
        splitter("PANELMAIN_SPLITTER_10", kClockLine, 284, 357, 2), // the clock line
        text("PANELMAIN_TXT_MSSG_2", "Clock 1 Input", TextStyle::Heading, 452, 12),
        text("PANELMAIN_TXT_MSSG", "Clock 0 Input", TextStyle::Heading, 378, 12),
        text("PANELMAIN_Find_2", "Coarse Adjustment", TextStyle::Heading, 236, 340),
        text("PANELMAIN_Find", "Fine Adjustment", TextStyle::Heading, 236, 140),
        text("PANELMAIN_TEXTMSG_3", "Input Data", TextStyle::Heading, kDataLine - 20, 12),
        clockButton("PANELMAIN_CLOCK1", "Clock 1", ":/pictures/clock1_button.svg"),
        text("PANELMAIN_TEXTMSG_5", "Output Data", TextStyle::Heading, 236, 640),
        picture("PANELMAIN_PICTURE_38", ":/pictures/output_clock.svg", 401, 640, 100, 90),
        clockButton("PANELMAIN_CLOCK0", "Clock 0", ":/pictures/clock0_button.svg"),
        picture("PANELMAIN_PICTURE_37", ":/pictures/output_data.svg", 256, 640, 100, 90),
        tapIndicator("PANELMAIN_NUM_TUNE4_INDICATOR", 4, 0.375),
        tapIndicator("PANELMAIN_NUM_TUNE3_INDICATOR", 3, 0.5),
        tapIndicator("PANELMAIN_NUM_TUNE2_INDICATOR", 2, 1.0),
        tapIndicator("PANELMAIN_NUM_TUNE1_INDICATOR", 1, 0.375),
        registerSwitch("PANELMAIN_CH11_AN", kAnalogOff, kAnalogOn, 1, tapTop(4) + 4, kAnalogLeft, 96),
        registerSwitch("PANELMAIN_CH10_AN", kAnalogOff, kAnalogOn, 1, tapTop(3) + 4, kAnalogLeft, 96),
        registerSwitch("PANELMAIN_CH9_AN", kAnalogOff, kAnalogOn, 0, tapTop(2) + 4, kAnalogLeft, 96),
        registerSwitch("PANELMAIN_CH8_AN", kAnalogOff, kAnalogOn, 0, tapTop(1) + 4, kAnalogLeft, 96),
        text("PANELMAIN_TEXTMSG_6", "Output Clock", TextStyle::Heading, 380, 640),
        {.constant = "PANELMAIN_TOGGLEBUTTON",
         .kind = K::ToggleButton,
         .label = "zoom",
         .top = 524,
         .left = 180,
         .width = 70,
         .height = 26,
         .initialState = 0,
         .callback = "zoom"},
        text("PANELMAIN_TX_CLKAMPL", "X.XX mV S.E.", TextStyle::Readout, 446, 486, 86, 16),
        text("PANELMAIN_TX_XADJ", "X.XX %", TextStyle::Readout, 356, 790, 90, 16),
        dutyCycle("PANELMAIN_ADC2", 470, 836),
        dutyCycle("PANELMAIN_ADC1", 396, 78),
        frame("PANELMAIN_DECORATION_2", 522, 440, 484, 32),
        text("PANELMAIN_T_PLEASE_WAIT", "Init USB...", TextStyle::Status, 530, 673, 74, 16),
        text("PANELMAIN_TEXTMSG", "V 1.0.8", TextStyle::Plain, 530, 770),
        text("PANELMAIN_DIETEMPERATURE", "Die Temperature", TextStyle::Plain, 530, 452),
        text("PANELMAIN_TEMP", "X.XX degC", TextStyle::Readout, 530, 558, 80, 16),
        text("PANELMAIN_Part", "Part No:", TextStyle::Heading, 7, 770),
        text("PANELMAIN_TEXTMSG_7", "VORXLABS", TextStyle::Brand, 530, 840),
        {.constant = "PANELMAIN_CLK_TUNE",
         .kind = K::CommandButton,
         .label = "Auto Tune ",
         .top = 512,
         .left = 329,
         .width = 80,
         .height = 22,
         .callback = "clk_auto_tune"},
        registerSwitch("PANELMAIN_DLYADJ_POLARITY", "Opposite Delay", "Parallel Delay", 0, 300, 356, 150),
        registerSwitch("PANELMAIN_SKEW_P_O", "Opposite Delay", "Parallel Delay", 0, 300, 156, 150),
        delaySlide("PANELMAIN_NUM_DLYADJ_2", "Data", 266, 392),
        delaySlide("PANELMAIN_NUM_SKEW_2", "Clock", 340, 192),
        delaySlide("PANELMAIN_NUM_SKEW", "Data", 266, 192),
        delaySlide("PANELMAIN_NUM_DLYADJ", "Clock", 340, 392),
        frame("PANELMAIN_DECORATION_9", 254, 140, 190, 114),
        frame("PANELMAIN_DECORATION_8", 254, 340, 190, 114),
        {.constant = "PANELMAIN_CHIP_TYPE",
         .kind = K::String,
         .top = 4,
         .left = 830,
         .width = 92,
         .height = 22,
         .text = "VORX_4270",
         .indicator = true},
        {.constant = "PANELMAIN_ARRIVAL_POLL",
         .kind = K::Timer,
         .interval = 0.1,
         .callback = "CBArrivalPoll"},
    };
}

// The "Recent Files" submenu: a dimmed line while the list is empty, and a
// slot per file, hidden until a file fills it.
std::vector<MenuItemDefinition> recentFileItems()
{
    std::vector<MenuItemDefinition> items{{MENUBAR_MENU1_2_RECENT_NONE, "No recent files", "", "", {}, true}};
    for (int slot = 0; slot < MENUBAR_RECENT_FILE_COUNT; ++slot)
        items.push_back({.id = MENUBAR_MENU1_2_RECENT_FIRST + slot,
                         .text = std::to_string(slot + 1),
                         .callback = "open_recent_file",
                         .hidden = true});
    return items;
}

// The menu bar: the File menu, then commands on the bar itself, the Board
// menu, which lists the boards present each time it opens, and the Help menu
// last. Alt and the marked letter opens or chooses an entry; Q stays with the
// Quit button.
std::vector<MenuItemDefinition> mainMenus()
{
    return {
        {MENUBAR_MENU1_2,
         "&File",
         "",
         "",
         {{MENUBAR_MENU1_2_ITEM1, "&Open configuration", "Ctrl+O", "FileOpen", {}},
          {MENUBAR_MENU1_2_SAVE, "&Save  Configuration", "Ctrl+S", "FileSaveAs", {}},
          {MENUBAR_MENU1_2_RECORD_MACRO, "&Record Macro...", "", "RecordMacro", {}},
          {MENUBAR_MENU1_2_STOP_RECORDING, "S&top Recording", "", "StopRecording", {}, true},
          {MENUBAR_MENU1_2_RUN_MACRO, "R&un Macro...", "", "RunMacro", {}},
          {MENUBAR_MENU1_2_LOG_READINGS, "&Log Readings...", "", "log_readings", {}},
          {MENUBAR_MENU1_2_STOP_LOGGING, "Stop Lo&gging", "", "stop_logging", {}, true},
          {MENUBAR_MENU1_2_SAVE_AS, "Save Configuration &As...", "Ctrl+Shift+S", "save_configuration_as", {}},
          {MENUBAR_MENU1_2_COMPARE, "&Compare with File...", "", "compare_with_file", {}},
          {MENUBAR_MENU1_2_COMPARE_TWO, "Compare T&wo Files...", "", "compare_two_files", {}},
          {MENUBAR_MENU1_2_RECENT, "R&ecent Files", "", "", recentFileItems()}}},
        {MENUBAR_EDIT,
         "Edi&t",
         "",
         "",
         {{MENUBAR_EDIT_UNDO, "&Undo", "Ctrl+Z", "EditUndo", {}, true},
          {MENUBAR_EDIT_REDO, "&Redo", "Ctrl+Shift+Z", "EditRedo", {}, true},
          {MENUBAR_EDIT_RESET_ALL, "Reset &All to Defaults", "", "EditResetAll", {}}}},
        {MENUBAR_RAW_DATA, "View Raw &Data", "", "rawdatacallback", {}},
        {MENUBAR_MENU_AMP_REG, "View/Modify 32 bit &Register", "", "open_AmpReg_panel", {}},
        {MENUBAR_VIEW,
         "&View",
         "",
         "",
         {{MENUBAR_VIEW_REGISTER_MAP, "Register &Map...", "", "open_register_map", {}}}},
        {MENUBAR_MENU_HELP, "&HELP", "", "open_help_panel", {}},
        {MENUBAR_MENU_IO, "&Evaluation Board Input/Output", "", "open_io_panel", {}},
        {MENUBAR_MONITORS,
         "&Monitors",
         "",
         "",
         {{MENUBAR_MONITORS_OPEN, "&Monitors", "Ctrl+M", "open_monitors_window", {}},
          {MENUBAR_MONITORS_SWEEP, "&Sweep...", "", "open_sweep_window", {}},
          {MENUBAR_MONITORS_LIMITS, "&Limits...", "", "open_limits_window", {}},
          {MENUBAR_MONITORS_NOTE, "&Note...", "Ctrl+N", "open_note_window", {}}}},
        {.id = MENUBAR_BOARD, .text = "&Board", .opening = "list_boards"},
        {MENUBAR_HELP_MENU,
         "He&lp",
         "",
         "",
         {{MENUBAR_HELP_REMOTE_COMMANDS, "&Remote Commands", "", "show_remote_commands", {}},
          {MENUBAR_HELP_KEYBOARD, "&Keyboard", "", "show_keyboard", {}},
          {MENUBAR_HELP_ABOUT, "&About", "", "show_about", {}}}},
    };
}

} // namespace

const PanelDefinition &mainPanelDefinition()
{
    static const PanelDefinition definition{
        .resource = uir::PANELMAIN,
        .constant = "PANELMAIN",
        .title = "VORX_HDX-PLQ Control  Advanced Driver/Amplifier",
        .height = 559,
        .width = 930,
        .controls = mainControls(),
        .menuBar = uir::MENUBAR,
        .menus = mainMenus(),
        .statusStrip = true,
    };
    return definition;
}

} // namespace ui
