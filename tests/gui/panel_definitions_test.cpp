// The panels as defined: ids, constant names, kinds, texts, ranges and the
// menu bar, read back through the toolkit.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <string>

#include "tests/gui/toolkit_fixture.h"
#include "ui/panels/panel_definition.h"

namespace
{

using ui::ControlKind;

#define ID(constant) constant, #constant

struct IdCase {
    int resource;
    int id;
    const char *constant;
};

// A sample of every panel, the first and last ids included.
const IdCase kIdCases[] = {
    {uir::PANELMAIN, ID(PANELMAIN_SPLITTER_7)},
    {uir::PANELMAIN, ID(PANELMAIN_USB_ALIVE)},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_XADJ)},
    {uir::PANELMAIN, ID(PANELMAIN_RING_INV1)},
    {uir::PANELMAIN, ID(PANELMAIN_TIMER)},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE1)},
    {uir::PANELMAIN, ID(PANELMAIN_CMDQUIT)},
    {uir::PANELMAIN, ID(PANELMAIN_SPLITTER_16)},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK1)},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK0)},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE1_INDICATOR)},
    {uir::PANELMAIN, ID(PANELMAIN_TOGGLEBUTTON)},
    {uir::PANELMAIN, ID(PANELMAIN_T_PLEASE_WAIT)},
    {uir::PANELMAIN, ID(PANELMAIN_CLK_TUNE)},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_DLYADJ)},
    {uir::PANELMAIN, ID(PANELMAIN_CHIP_TYPE)},
    {uir::PANELMAIN, ID(PANELMAIN_ARRIVAL_POLL)},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_QUITPANEL3WIRE)},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH1_DIG_4)},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_NOT_USED)},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_PREBUF_CTRL)},
    {uir::RAW, ID(RAW_QUITPANELRAW)},
    {uir::RAW, ID(RAW_ADC3)},
    {uir::RAW, ID(RAW_TXTMESSA_15)},
    {uir::RAW, ID(RAW_CMD_ADC)},
    {uir::RAW, ID(RAW_STRING_7)},
    {uir::RAW, ID(RAW_TEXTMSG_7)},
    {uir::PANELHELP, ID(PANELHELP_QUITPANELHELP)},
    {uir::PANELHELP, ID(PANELHELP_CANVAS)},
    {uir::PANELIO, ID(PANELIO_QUITPANELIO)},
    {uir::PANELIO, ID(PANELIO_CANVAS)},
};

class PanelDefinitionTest : public ToolkitTest
{
};

TEST_F(PanelDefinitionTest, EveryControlIsDefinedInIdOrderWithItsConstantName)
{
    for (const IdCase &c : kIdCases) {
        const int panel = load(c.resource);
        std::string name;
        ASSERT_EQ(ui::getCtrlAttribute(panel, c.id, ui::ATTR_CONSTANT_NAME, &name), 0) << c.constant;
        EXPECT_EQ(name, c.constant);
        ui::discardPanel(panel);
    }
}

TEST_F(PanelDefinitionTest, ConstantNamesFollowThePanelPrefixAndIdsHaveNoGaps)
{
    const struct {
        int resource;
        const char *prefix;
        int lastId;
    } panels[] = {
        {uir::PANELMAIN, "PANELMAIN_", PANELMAIN_ARRIVAL_POLL},
        {uir::PANEL3WIRE, "PANEL3WIRE_", PANEL3WIRE_PREBUF_CTRL},
        {uir::RAW, "RAW_", RAW_TEXTMSG_7},
        {uir::PANELHELP, "PANELHELP_", PANELHELP_CANVAS},
        {uir::PANELIO, "PANELIO_", PANELIO_CANVAS},
    };
    for (const auto &p : panels) {
        const ui::PanelDefinition *definition = ui::findPanelDefinition(p.resource);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(static_cast<int>(definition->controls.size()), p.lastId - 1) << p.prefix;
        for (const ui::ControlDefinition &control : definition->controls)
            EXPECT_EQ(control.constant.rfind(p.prefix, 0), 0u) << control.constant;
    }
}

struct TextCase {
    int resource;
    int id;
    const char *constant;
    std::string text;
};

// Texts shown by text messages, strings and text boxes, exactly.
const TextCase kValueTexts[] = {
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG_4),
     "0/8              1/8              2/8              3/8              4/8              5/8              "
     "6/8              7/8              8/8 "},
    {uir::PANELMAIN, ID(PANELMAIN_TXT_MSSG_2), "Clock 1 Input"},
    {uir::PANELMAIN, ID(PANELMAIN_TXT_MSSG), "Clock 0 Input"},
    {uir::PANELMAIN, ID(PANELMAIN_Find_2), "Coarse Adjustment"},
    {uir::PANELMAIN, ID(PANELMAIN_Find), "Fine Adjustment"},
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG_3), "Input Data"},
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG_5), "Output Data"},
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG_6), "Output Clock"},
    {uir::PANELMAIN, ID(PANELMAIN_TX_CLKAMPL), "X.XX mV S.E."},
    {uir::PANELMAIN, ID(PANELMAIN_TX_XADJ), "X.XX %"},
    {uir::PANELMAIN, ID(PANELMAIN_T_PLEASE_WAIT), "Init USB..."},
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG), "V 1.0.8"},
    {uir::PANELMAIN, ID(PANELMAIN_DIETEMPERATURE), "Die Temperature"},
    {uir::PANELMAIN, ID(PANELMAIN_TEMP), "X.XX degC"},
    {uir::PANELMAIN, ID(PANELMAIN_Part), "Part No:"},
    {uir::PANELMAIN, ID(PANELMAIN_TEXTMSG_7), "VORXLABS"},
    {uir::PANELMAIN, ID(PANELMAIN_CHIP_TYPE), "VORX_4270"},
    {uir::RAW, ID(RAW_TXTMESSA), "Volts"},
    {uir::RAW, ID(RAW_TXTMESSA_15), "Volts"},
    {uir::RAW, ID(RAW_STRING), ""},
    {uir::RAW, ID(RAW_STRING_7), ""},
    {uir::RAW, ID(RAW_TEXTMSG), "Tap1 Invert"},
    {uir::RAW, ID(RAW_TEXTMSG_2), "Tap2 Invert"},
    {uir::RAW, ID(RAW_TEXTMSG_3), "Tap3 Invert"},
    {uir::RAW, ID(RAW_TEXTMSG_4), "Tap4 Invert"},
    {uir::RAW, ID(RAW_TEXTMSG_5), "Delay Adjust polarity"},
    {uir::RAW, ID(RAW_TEXTMSG_6), "Output Clock"},
    {uir::RAW, ID(RAW_TEXTMSG_7), "Tap Threshold"},
    {uir::PANELHELP, ID(PANELHELP_TEXTBOX_2),
     "Double left-click on any slider to have finer control of the slider.\n\n\n\n "},
    {uir::PANELHELP, ID(PANELHELP_TEXTBOX),
     "\nEach tap contributes to the total data output amplitude. Maximum output amplitude \nis acheived the "
     "sum "
     "of all taps  equal 8/8  or 1.\n\nMaximum tap length is as follows:\nTap 1 = 3/8\nTap 2 = Variable "
     "depending on the following equation:\n                    Tap 2 length = 1 - Tap 1 - Tap 3 - Tap "
     "4.\nTap "
     "3 = 4/8\nTap 4 = 3/8\n\n\n\n "},
};

TEST_F(PanelDefinitionTest, TextsReadBackExactly)
{
    for (const TextCase &c : kValueTexts) {
        const int panel = load(c.resource);
        std::string text;
        ASSERT_EQ(ui::getCtrlVal(panel, c.id, &text), 0) << c.constant;
        EXPECT_EQ(text, c.text) << c.constant;
        ui::discardPanel(panel);
    }
}

// Labels of sliders, buttons, LEDs, numerics and register switches.
const TextCase kLabels[] = {
    {uir::PANELMAIN, ID(PANELMAIN_NUM_XADJ), "Eye Cross "},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_VDDSHD), "Peak "},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_PHADJ), "Clock Multiplier"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_VTH), "VTH"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_AMPLADJ), "1/8 Analog Amplitude "},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_VDDSHC), "Peak"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_CLKAMPL), "Amplitude"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE4), "Tap 4"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE1), "Tap 1"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_DLYADJ_2), "Data"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_SKEW_2), "Clock"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_SKEW), "Data"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_DLYADJ), "Clock"},
    {uir::PANELMAIN, ID(PANELMAIN_USB_ALIVE), "USB"},
    {uir::PANELMAIN, ID(PANELMAIN_CHECKBOX_DEBUG), "debug"},
    {uir::PANELMAIN, ID(PANELMAIN_CMDQUIT), "Quit"},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK1), "Clock 1"},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK0), "Clock 0"},
    {uir::PANELMAIN, ID(PANELMAIN_TOGGLEBUTTON), "zoom"},
    {uir::PANELMAIN, ID(PANELMAIN_ADC2), "Duty Cycle"},
    {uir::PANELMAIN, ID(PANELMAIN_ADC1), "Duty Cycle"},
    {uir::PANELMAIN, ID(PANELMAIN_CLK_TUNE), "Auto Tune "},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_QUITPANEL3WIRE), "CLOSE"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_PREBUF_D), "Prebuf_D_bit0"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH7_DIG), "Ch7_Dig_bit8"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_OUT_CLK_SEL), "Out Clock Select bit24"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_RING_TAPTHRESH), "Phase Polarity bit25"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_DLYADJ_POLARITY), "Skew Polarity bit26"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH1_DIG_4), "NOT USED bi31"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_RING_INV1), "Tap1 Inversion bit30"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_RING_INV2), "Tap2 Inversion bit29"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_NOT_USED_2), "NOT USED bit23"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_NOT_USED), "NOT USED bit15"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH1), "Ch1_bit22"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_PREBUF_CTRL), "Prebuf Control"},
    {uir::RAW, ID(RAW_QUITPANELRAW), "CLOSE"},
    {uir::RAW, ID(RAW_ADC2), "DCYC1"},
    {uir::RAW, ID(RAW_TX_XADJ), "Data Eye Cross"},
    {uir::RAW, ID(RAW_TX_PHADJ), "Clock Doubler"},
    {uir::RAW, ID(RAW_ADC3), "Temp"},
    {uir::RAW, ID(RAW_CMD_ADC), "1000ms Read Data"},
    {uir::PANELHELP, ID(PANELHELP_TEXTBOX), "Taps for Pre-emphasis"},
    {uir::PANELHELP, ID(PANELHELP_CANVAS), "Power Supply Setup"},
    {uir::PANELHELP, ID(PANELHELP_QUITPANELHELP), "CLOSE"},
    {uir::PANELIO, ID(PANELIO_QUITPANELIO), "CLOSE"},
};

TEST_F(PanelDefinitionTest, LabelsReadBackExactly)
{
    for (const TextCase &c : kLabels) {
        const int panel = load(c.resource);
        std::string label;
        ASSERT_EQ(ui::getCtrlAttribute(panel, c.id, ui::ATTR_LABEL_TEXT, &label), 0) << c.constant;
        EXPECT_EQ(label, c.text) << c.constant;
        ui::discardPanel(panel);
    }
}

struct SlideCase {
    int id;
    const char *constant;
    ControlKind kind;
    double initial;
    double minimum;
    double maximum;
    double step;
    int digits;
};

const SlideCase kSlides[] = {
    {ID(PANELMAIN_NUM_XADJ), ControlKind::VerticalSlide, -2.00, -4.00, 4.00, 0.01, 2},
    {ID(PANELMAIN_NUM_VDDSHD), ControlKind::VerticalSlide, -0.75, -1.50, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_PHADJ), ControlKind::VerticalSlide, 0.00, -2.20, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_VTH), ControlKind::VerticalSlide, -1.10, -2.00, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_AMPLADJ), ControlKind::VerticalSlide, -1.10, -2.20, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_VDDSHC), ControlKind::VerticalSlide, -0.75, -1.50, -0.30, 0.01, 2},
    {ID(PANELMAIN_NUM_CLKAMPL), ControlKind::VerticalSlide, -1.90, -1.90, -0.40, 0.01, 2},
    {ID(PANELMAIN_NUM_TUNE4), ControlKind::HorizontalSlide, 0.09, 0, 0.375, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE3), ControlKind::HorizontalSlide, 0.1574468085106383, 0, 0.5, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE2), ControlKind::HorizontalSlide, 0.16808510638297872, 0, 1.0, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE1), ControlKind::HorizontalSlide, 0.02142857142857143, 0, 0.375, 0.00075, 14},
    {ID(PANELMAIN_NUM_DLYADJ_2), ControlKind::HorizontalSlide, 0.00, -2.00, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_SKEW_2), ControlKind::HorizontalSlide, 0.00, -2.00, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_SKEW), ControlKind::HorizontalSlide, 0.00, -2.00, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_DLYADJ), ControlKind::HorizontalSlide, 0.00, -2.00, 0.00, 0.01, 2},
    {ID(PANELMAIN_NUM_TUNE4_INDICATOR), ControlKind::HorizontalSlide, 0, 0, 0.375, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE3_INDICATOR), ControlKind::HorizontalSlide, 0, 0, 0.5, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE2_INDICATOR), ControlKind::HorizontalSlide, 0, 0, 1.0, 0.00075, 2},
    {ID(PANELMAIN_NUM_TUNE1_INDICATOR), ControlKind::HorizontalSlide, 0, 0, 0.375, 0.00075, 2},
};

TEST_F(PanelDefinitionTest, SlidesHoldTheirInitialValueRangeAndStep)
{
    const int panel = load(uir::PANELMAIN);
    const ui::PanelDefinition &definition = ui::mainPanelDefinition();
    for (const SlideCase &c : kSlides) {
        double value = 0, minimum = 0, maximum = 0, step = 0;
        ASSERT_EQ(ui::getCtrlVal(panel, c.id, &value), 0) << c.constant;
        ui::getCtrlAttribute(panel, c.id, ui::ATTR_MIN_VALUE, &minimum);
        ui::getCtrlAttribute(panel, c.id, ui::ATTR_MAX_VALUE, &maximum);
        ui::getCtrlAttribute(panel, c.id, ui::ATTR_INCR_VALUE, &step);
        EXPECT_EQ(value, c.initial) << c.constant;
        EXPECT_EQ(minimum, c.minimum) << c.constant;
        EXPECT_EQ(maximum, c.maximum) << c.constant;
        EXPECT_EQ(step, c.step) << c.constant;
        const ui::ControlDefinition &control = definition.controls[static_cast<size_t>(c.id - 2)];
        EXPECT_EQ(control.kind, c.kind) << c.constant;
        EXPECT_EQ(control.digits, c.digits) << c.constant;
    }
}

// The panel itself gives the tap sliders alone a tooltip of their own; the
// program adds what each slider and switch drives (control_tooltips_test).
TEST_F(PanelDefinitionTest, TapSlidesAloneDefineTheZoomTooltipAndShareOneScale)
{
    const int panel = load(uir::PANELMAIN);
    const int taps[] = {PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE3, PANELMAIN_NUM_TUNE4};
    for (int id = 2; id <= PANELMAIN_CHIP_TYPE; ++id) {
        const QWidget *widget = ui::testing::controlWidget(panel, id);
        const bool tap = std::find(std::begin(taps), std::end(taps), id) != std::end(taps);
        if (widget) {
            EXPECT_EQ(widget->toolTip(), tap ? "Double left-click to zoom in control" : "") << id;
        }
    }
    const struct {
        int slide;
        int indicator;
        int width;
    } rows[] = {{PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE1_INDICATOR, 180},
                {PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE2_INDICATOR, 480},
                {PANELMAIN_NUM_TUNE3, PANELMAIN_NUM_TUNE3_INDICATOR, 240},
                {PANELMAIN_NUM_TUNE4, PANELMAIN_NUM_TUNE4_INDICATOR, 180}};
    int firstLeft = -1;
    for (const auto &row : rows) {
        int width = 0, indicatorWidth = 0, left = 0, indicatorLeft = 0;
        ui::getCtrlAttribute(panel, row.slide, ui::ATTR_WIDTH, &width);
        ui::getCtrlAttribute(panel, row.indicator, ui::ATTR_WIDTH, &indicatorWidth);
        ui::getCtrlAttribute(panel, row.slide, ui::ATTR_LEFT, &left);
        ui::getCtrlAttribute(panel, row.indicator, ui::ATTR_LEFT, &indicatorLeft);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(indicatorWidth, row.width);
        EXPECT_EQ(indicatorLeft, left);
        if (firstLeft < 0)
            firstLeft = left;
        EXPECT_EQ(left, firstLeft);
    }
}

// The drawn label of a control: the panel's text that names it.
const QLabel *drawnLabel(int panel, const QString &text)
{
    for (const QLabel *label : ui::testing::panelWidget(panel)->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

TEST_F(PanelDefinitionTest, TapRowsCarryTheirNamesBesideTheirValues)
{
    const int panel = load(uir::PANELMAIN);
    ui::displayPanel(panel);
    const QWidget *analogColumn = ui::testing::controlWidget(panel, PANELMAIN_CH8_AN);
    const int taps[] = {PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE3, PANELMAIN_NUM_TUNE4};
    for (int width : {480, 60}) {
        ui::setCtrlAttribute(panel, PANELMAIN_NUM_TUNE2, ui::ATTR_WIDTH, width);
        for (int k = 0; k < 4; ++k) {
            const QWidget *slide = ui::testing::controlWidget(panel, taps[k]);
            const QLabel *name = drawnLabel(panel, QString("Tap %1").arg(k + 1));
            ASSERT_NE(name, nullptr) << k + 1;
            EXPECT_TRUE(name->isVisible());
            // The label and the slide stand on the same content area.
            const QRect row = slide->geometry();
            EXPECT_GT(name->x(), row.right()) << k + 1;
            EXPECT_NEAR(name->geometry().center().y(), row.center().y(), 2) << k + 1;
            EXPECT_LT(name->geometry().right(), analogColumn->x()) << k + 1;
        }
    }
}

struct SwitchCase {
    int resource;
    int id;
    const char *constant;
    const char *offText;
    const char *onText;
    int initial;
    const char *callback;
};

const SwitchCase kSwitches[] = {
    {uir::PANELMAIN, ID(PANELMAIN_RING_INV4), "Invert\nOFF", "Invert\nON", 0, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_RING_INV1), "Invert\nOFF", "Invert\nON", 0, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_CH11_AN), "<1/8 Analog\nOFF", "<1/8 Analog\nON", 1, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_CH10_AN), "<1/8 Analog\nOFF", "<1/8 Analog\nON", 1, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_CH9_AN), "<1/8 Analog\nOFF", "<1/8 Analog\nON", 0, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_CH8_AN), "<1/8 Analog\nOFF", "<1/8 Analog\nON", 0, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_DLYADJ_POLARITY), "Opposite Delay", "Parallel Delay", 0, "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_SKEW_P_O), "Opposite Delay", "Parallel Delay", 0, "CB_AmpReg"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_PREBUF_D), "'0' ", "'1' ", 0, "CB_AmpReg"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH1_DIG_4), "'0' ", "'1' ", 0, "CB_AmpReg"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_CH1), "'0' ", "'1' ", 0, "CB_AmpReg"},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_NOT_USED), "'0' ", "'1' ", 0, ""},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_PREBUF_CTRL), "Manual", "AUTO", 1, ""},
};

TEST_F(PanelDefinitionTest, SwitchesShowTheirOffAndOnTextsAndStartAsDefined)
{
    for (const SwitchCase &c : kSwitches) {
        const ui::ControlDefinition &control =
            ui::findPanelDefinition(c.resource)->controls[static_cast<size_t>(c.id - 2)];
        EXPECT_EQ(control.kind, ControlKind::BinarySwitch) << c.constant;
        EXPECT_EQ(control.offText, c.offText) << c.constant;
        EXPECT_EQ(control.onText, c.onText) << c.constant;
        EXPECT_EQ(control.callback, c.callback) << c.constant;
        const int panel = load(c.resource);
        int value = -1;
        ASSERT_EQ(ui::getCtrlVal(panel, c.id, &value), 0);
        EXPECT_EQ(value, c.initial) << c.constant;
        ui::discardPanel(panel);
    }
}

struct CallbackCase {
    int resource;
    int id;
    const char *constant;
    const char *callback;
};

const CallbackCase kCallbacks[] = {
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE2), "CB_DAC"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_DLYADJ), "CB_DAC"},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK0), "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_CLOCK1), "CB_AmpReg"},
    {uir::PANELMAIN, ID(PANELMAIN_TOGGLEBUTTON), "zoom"},
    {uir::PANELMAIN, ID(PANELMAIN_TIMER), "CBTimer"},
    {uir::PANELMAIN, ID(PANELMAIN_ARRIVAL_POLL), "CBArrivalPoll"},
    {uir::PANELMAIN, ID(PANELMAIN_CMDQUIT), "QuitAll"},
    {uir::PANELMAIN, ID(PANELMAIN_CHECKBOX_DEBUG), "CB_Debug"},
    {uir::PANELMAIN, ID(PANELMAIN_CLK_TUNE), "clk_auto_tune"},
    {uir::PANELMAIN, ID(PANELMAIN_NUM_TUNE2_INDICATOR), ""},
    {uir::PANEL3WIRE, ID(PANEL3WIRE_QUITPANEL3WIRE), "quitpanel"},
    {uir::PANELHELP, ID(PANELHELP_QUITPANELHELP), "quitpanel"},
    {uir::PANELIO, ID(PANELIO_QUITPANELIO), "quitpanel"},
    {uir::RAW, ID(RAW_QUITPANELRAW), "quitrawdata"},
    {uir::RAW, ID(RAW_CMD_ADC), "CB_ReadADC"},
};

TEST_F(PanelDefinitionTest, ControlsNameTheirCallbacks)
{
    for (const CallbackCase &c : kCallbacks)
        EXPECT_EQ(ui::findPanelDefinition(c.resource)->controls[static_cast<size_t>(c.id - 2)].callback,
                  c.callback)
            << c.constant;
}

TEST_F(PanelDefinitionTest, TimersTickAtTheirIntervals)
{
    EXPECT_EQ(ui::mainPanelDefinition().controls[PANELMAIN_TIMER - 2].interval, 0.5);
    EXPECT_EQ(ui::mainPanelDefinition().controls[PANELMAIN_ARRIVAL_POLL - 2].interval, 0.1);
    EXPECT_EQ(ui::rawPanelDefinition().controls[RAW_CMD_ADC - 2].interval, 1.0);
}

TEST_F(PanelDefinitionTest, PanelsHaveTheirTitlesAndSizes)
{
    const struct {
        int resource;
        const char *title;
        int height;
        int width;
    } panels[] = {
        {uir::PANELMAIN, "VORX_HDX-PLQ Control  Advanced Driver/Amplifier", 559, 930},
        {uir::PANEL3WIRE, "PANEL3WIRE", 651, 442},
        {uir::PANELHELP, "Help", 2542, 871},
        {uir::PANELIO, "Evaluation Board Input/Output", 502, 694},
        {uir::RAW, "Raw Data", 430, 459},
    };
    for (const auto &p : panels) {
        const int panel = load(p.resource);
        std::string title;
        int height = 0, width = 0;
        ui::getPanelTitle(panel, &title);
        ui::getPanelAttribute(panel, ui::ATTR_PANEL_HEIGHT, &height);
        ui::getPanelAttribute(panel, ui::ATTR_PANEL_WIDTH, &width);
        EXPECT_EQ(title, p.title);
        EXPECT_EQ(height, p.height) << p.title;
        EXPECT_EQ(width, p.width) << p.title;
    }
}

TEST_F(PanelDefinitionTest, PanelsStayHiddenUntilDisplayed)
{
    const int panel = load(uir::RAW);
    int visible = -1;
    ui::getPanelAttribute(panel, ui::ATTR_PANEL_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
}

TEST_F(PanelDefinitionTest, MainMenuBarHoldsTheFileMenuTheCommandsAndTheViewMenu)
{
    const int panel = load(uir::PANELMAIN);
    auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(panel));
    ASSERT_NE(window, nullptr);
    // "&" marks the letter that Alt takes; the texts shown are the defined ones.
    const auto shown = [](const QAction *action) { return QString(action->text()).remove('&'); };
    QStringList entries;
    QString letters;
    for (const QAction *action : window->menuBar()->actions()) {
        entries << shown(action);
        letters += action->text().at(action->text().indexOf('&') + 1).toUpper();
    }
    EXPECT_EQ(entries, QStringList({"File", "Edit", "View Raw Data", "View/Modify 32 bit Register", "View",
                                    "HELP", "Evaluation Board Input/Output", "Monitors", "Board", "Help"}));
    EXPECT_EQ(letters, "FTDRVHEMBL"); // each its own, and none the Quit button's Q
    QMenu *monitorsMenu = window->menuBar()->actions().at(7)->menu();
    ASSERT_NE(monitorsMenu, nullptr);
    QStringList monitorsItems;
    for (const QAction *action : monitorsMenu->actions())
        monitorsItems << shown(action);
    EXPECT_EQ(monitorsItems, QStringList({"Monitors", "Sweep...", "Limits...", "Note..."}));
    EXPECT_EQ(monitorsMenu->actions().first()->shortcut(), QKeySequence("Ctrl+M"));
    QMenu *file = window->menuBar()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    QStringList items;
    QStringList shortcuts;
    for (const QAction *action : file->actions()) {
        items << shown(action);
        shortcuts << action->shortcut().toString();
    }
    EXPECT_EQ(items,
              QStringList({"Open configuration", "Save  Configuration", "Record Macro...", "Stop Recording",
                           "Run Macro...", "Log Readings...", "Stop Logging", "Save Configuration As...",
                           "Compare with File...", "Compare Two Files...", "Recent Files"}));
    EXPECT_EQ(shortcuts, QStringList({"Ctrl+O", "Ctrl+S", "", "", "", "", "", "Ctrl+Shift+S", "", "", ""}));
    ASSERT_NE(file->actions().last()->menu(), nullptr) << "Recent Files is a submenu";
    QMenu *view = window->menuBar()->actions().at(4)->menu();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->actions().size(), 1);
    EXPECT_EQ(shown(view->actions().first()), "Register Map...");
    EXPECT_NE(window->menuBar()->actions().at(1)->menu(), nullptr) << "Edit";
    for (int at : {2, 3, 5, 6})
        EXPECT_EQ(window->menuBar()->actions().at(at)->menu(), nullptr) << at;
    EXPECT_NE(window->menuBar()->actions().at(8)->menu(), nullptr); // Board: filled when it opens
    QMenu *help = window->menuBar()->actions().last()->menu();
    ASSERT_NE(help, nullptr);
    QStringList helpItems;
    for (const QAction *action : help->actions())
        helpItems << shown(action);
    EXPECT_EQ(helpItems, QStringList({"Remote Commands", "Keyboard", "About"}));
}

TEST_F(PanelDefinitionTest, MenuEntriesCallTheirCallbacksWithMenuBarItemAndPanel)
{
    struct Call {
        int menuBar, item, panel;
    };
    static std::vector<Call> calls;
    calls.clear();
    const auto record = [](int menuBar, int item, void *, int panel) {
        calls.push_back({menuBar, item, panel});
    };
    const char *names[] = {
        "FileOpen",        "FileSaveAs",    "RecordMacro",          "StopRecording",     "RunMacro",
        "log_readings",    "stop_logging",  "rawdatacallback",      "open_AmpReg_panel", "open_register_map",
        "open_help_panel", "open_io_panel", "open_monitors_window", "open_sweep_window", "list_boards"};
    std::vector<ui::MenuCallback> saved;
    for (const char *name : names) {
        saved.push_back(ui::testing::registeredMenuCallback(name));
        ui::registerMenuCallback(name, record);
    }
    const int panel = load(uir::PANELMAIN);
    auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(panel));
    QList<QAction *> actions = window->menuBar()->actions();
    QMenu *file = actions.first()->menu();
    for (QAction *item : file->actions()) {
        item->setEnabled(true); // the Stop items are greyed while nothing runs
        item->trigger();
    }
    for (QAction *command : actions.mid(1)) {
        if (!command->menu()) {
            command->trigger();
            continue;
        }
        emit command->menu()->aboutToShow(); // the Board menu lists the boards as it opens
        for (QAction *item : command->menu()->actions())
            item->trigger();
    }
    for (size_t i = 0; i < std::size(names); ++i)
        ui::registerMenuCallback(names[i], saved[i]);

    const int expected[] = {
        MENUBAR_MENU1_2_ITEM1,          MENUBAR_MENU1_2_SAVE,      MENUBAR_MENU1_2_RECORD_MACRO,
        MENUBAR_MENU1_2_STOP_RECORDING, MENUBAR_MENU1_2_RUN_MACRO, MENUBAR_MENU1_2_LOG_READINGS,
        MENUBAR_MENU1_2_STOP_LOGGING,   MENUBAR_RAW_DATA,          MENUBAR_MENU_AMP_REG,
        MENUBAR_VIEW_REGISTER_MAP,      MENUBAR_MENU_HELP,         MENUBAR_MENU_IO,
        MENUBAR_MONITORS_OPEN,          MENUBAR_MONITORS_SWEEP,    MENUBAR_BOARD};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].menuBar, uir::MENUBAR);
        EXPECT_EQ(calls[i].item, expected[i]);
        EXPECT_EQ(calls[i].panel, panel);
    }
}

TEST_F(PanelDefinitionTest, IndicatorsAndTimersAreNotDrawnAsOperable)
{
    const int main = load(uir::PANELMAIN);
    EXPECT_EQ(ui::testing::controlWidget(main, PANELMAIN_TIMER), nullptr);
    const int raw = load(uir::RAW);
    EXPECT_EQ(ui::testing::controlWidget(raw, RAW_CMD_ADC), nullptr);
}

TEST_F(PanelDefinitionTest, PicturesAreBuiltIntoTheProgram)
{
    for (const ui::PanelDefinition *panel :
         {&ui::mainPanelDefinition(), &ui::helpPanelDefinition(), &ui::ioPanelDefinition()}) {
        for (const ui::ControlDefinition &control : panel->controls) {
            if (!control.picture.empty()) {
                EXPECT_TRUE(QFile::exists(QString::fromStdString(control.picture))) << control.picture;
            }
        }
    }
}

} // namespace
