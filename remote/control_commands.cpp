#include "remote/control_commands.h"

#include <variant>

#include "remote/parameter_values.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

// A slider's command, under the header the slider's row names.
ControlCommand sliderCommand(int control)
{
    return {sliders::find(control)->remoteHeader, &PANELMAIN, control, Setting::Slider};
}

std::vector<ControlCommand> buildTable()
{
    std::vector<ControlCommand> table = {
        sliderCommand(PANELMAIN_NUM_TUNE1),
        sliderCommand(PANELMAIN_NUM_TUNE2),
        sliderCommand(PANELMAIN_NUM_TUNE3),
        sliderCommand(PANELMAIN_NUM_TUNE4),
        {"TAP1:INVert", &PANELMAIN, PANELMAIN_RING_INV1, Setting::Switch},
        {"TAP2:INVert", &PANELMAIN, PANELMAIN_RING_INV2, Setting::Switch},
        {"TAP3:INVert", &PANELMAIN, PANELMAIN_RING_INV3, Setting::Switch},
        {"TAP4:INVert", &PANELMAIN, PANELMAIN_RING_INV4, Setting::Switch},
        {"TAP1:INDicator", &PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR, Setting::Shown},
        {"TAP2:INDicator", &PANELMAIN, PANELMAIN_NUM_TUNE2_INDICATOR, Setting::Shown},
        {"TAP3:INDicator", &PANELMAIN, PANELMAIN_NUM_TUNE3_INDICATOR, Setting::Shown},
        {"TAP4:INDicator", &PANELMAIN, PANELMAIN_NUM_TUNE4_INDICATOR, Setting::Shown},
        sliderCommand(PANELMAIN_NUM_AMPLADJ),
        {"ANALog:CELL8", &PANELMAIN, PANELMAIN_CH8_AN, Setting::Switch},
        {"ANALog:CELL9", &PANELMAIN, PANELMAIN_CH9_AN, Setting::Switch},
        {"ANALog:CELL10", &PANELMAIN, PANELMAIN_CH10_AN, Setting::Switch},
        {"ANALog:CELL11", &PANELMAIN, PANELMAIN_CH11_AN, Setting::Switch},
        sliderCommand(PANELMAIN_NUM_XADJ),
        sliderCommand(PANELMAIN_NUM_VDDSHD),
        sliderCommand(PANELMAIN_NUM_VTH),
        sliderCommand(PANELMAIN_NUM_PHADJ),
        {"CLOCk:ATUNe", &PANELMAIN, PANELMAIN_CLK_TUNE, Setting::Button},
        sliderCommand(PANELMAIN_NUM_VDDSHC),
        sliderCommand(PANELMAIN_NUM_CLKAMPL),
        {"CLOCk:SELect", &PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, Setting::ClockSelect},
        sliderCommand(PANELMAIN_NUM_DLYADJ_2),
        sliderCommand(PANELMAIN_NUM_DLYADJ),
        {"DELay:POLarity", &PANELMAIN, PANELMAIN_DLYADJ_POLARITY, Setting::Polarity},
        sliderCommand(PANELMAIN_NUM_SKEW),
        sliderCommand(PANELMAIN_NUM_SKEW_2),
        {"SKEW:POLarity", &PANELMAIN, PANELMAIN_SKEW_P_O, Setting::Polarity},
        {"REGister:PREBuf[:MODE]", &PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, Setting::PrebufMode},
        {"MEASure:DCYCle1", &PANELMAIN, PANELMAIN_ADC1, Setting::Shown},
        {"MEASure:DCYCle2", &PANELMAIN, PANELMAIN_ADC2, Setting::Shown},
        {"SYSTem:DEBug", &PANELMAIN, PANELMAIN_CHECKBOX_DEBUG, Setting::Switch},
    };
    for (int bit = 0; bit < 32; ++bit)
        table.push_back({"REGister:BIT" + std::to_string(bit), &PANEL3WIRE,
                         reglayout::kBitSwitches[bit].registerSwitch, Setting::RegisterBit});
    return table;
}

// The output clock: bit 24 of the register image, as everywhere.
int selectedClock()
{
    return reglayout::bitOf(AmpRegImage, reglayout::kOutputClockBit) ? 1 : 0;
}

Outcome operated(int result)
{
    if (result == ui::kOperationRefused)
        return Outcome::failed(settingsConflict("the control cannot be operated now"));
    if (result < 0)
        return Outcome::failed(executionError());
    return Outcome::done();
}

template <typename Value>
Outcome operate(const ControlCommand &c, const std::variant<Value, ScpiError> &value)
{
    if (const auto *error = std::get_if<ScpiError>(&value))
        return Outcome::failed(*error);
    return operated(ui::operateCtrl(*c.panel, c.control, std::get<Value>(value)));
}

double defaultOf(int panel, int control)
{
    double initial = 0.0;
    ui::getCtrlAttribute(panel, control, ui::ATTR_DFLT_VALUE, &initial);
    return initial;
}

// A slider's range now (Tap 2's maximum follows the other taps) and its value at load.
Limits limitsOf(const ControlCommand &c)
{
    Limits limits;
    ui::getCtrlAttribute(*c.panel, c.control, ui::ATTR_MIN_VALUE, &limits.minimum);
    ui::getCtrlAttribute(*c.panel, c.control, ui::ATTR_MAX_VALUE, &limits.maximum);
    limits.initial = defaultOf(*c.panel, c.control);
    return limits;
}

Outcome setSlider(const ControlCommand &c, const std::vector<Parameter> &parameters)
{
    return operate(c, numberWithin(parameters, limitsOf(c)));
}

// A slider's query answers its value, or the limit its parameter names.
Outcome querySlider(const ControlCommand &c, const std::vector<Parameter> &parameters)
{
    if (parameters.empty())
        return Outcome::answered(formatNumber(doubleValueOf(*c.panel, c.control)));
    const auto limit = namedLimit(parameters, limitsOf(c));
    if (const auto *error = std::get_if<ScpiError>(&limit))
        return Outcome::failed(*error);
    return Outcome::answered(formatNumber(std::get<double>(limit)));
}

std::vector<NamedValue> wordsOf(Setting setting)
{
    switch (setting) {
    case Setting::Polarity:
        return {{"PARallel", 1}, {"OPPosite", 0}};
    case Setting::PrebufMode:
        return {{"AUTO", 1}, {"MANual", 0}};
    default:
        return {};
    }
}

Handler setterOf(const ControlCommand &c)
{
    switch (c.setting) {
    case Setting::Slider:
        return [c](const std::vector<Parameter> &p) { return setSlider(c, p); };
    case Setting::Switch:
    case Setting::RegisterBit:
    case Setting::Polarity:
    case Setting::PrebufMode:
    case Setting::ClockSelect:
        return
            [c](const std::vector<Parameter> &p) { return operate(c, booleanOrWord(p, wordsOf(c.setting))); };
    case Setting::Button:
        return [c](const std::vector<Parameter> &p) {
            if (const auto error = noParameters(p))
                return Outcome::failed(*error);
            return operated(ui::operateCtrl(*c.panel, c.control, 0));
        };
    case Setting::Shown:
        break;
    }
    return {};
}

// What the panel shows for the control, as a query answers it.
std::string shownValue(const ControlCommand &c)
{
    switch (c.setting) {
    case Setting::Slider:
        return formatNumber(doubleValueOf(*c.panel, c.control));
    case Setting::Shown:
        return formatMeasurement(doubleValueOf(*c.panel, c.control));
    case Setting::ClockSelect:
        return std::to_string(selectedClock());
    case Setting::RegisterBit:
        return reglayout::bitOf(AmpRegImage, reglayout::bitOfRegisterSwitch(c.control)->bit) ? "1" : "0";
    default:
        return std::to_string(intValueOf(*c.panel, c.control));
    }
}

Handler queryOf(const ControlCommand &c)
{
    if (c.setting == Setting::Button)
        return {};
    if (c.setting == Setting::Slider)
        return [c](const std::vector<Parameter> &p) { return querySlider(c, p); };
    return [c](const std::vector<Parameter> &) { return Outcome::answered(shownValue(c)); };
}

const ControlCommand *commandOf(int panel, int control)
{
    for (const ControlCommand &c : controlCommands())
        if (*c.panel == panel && c.control == control && c.setting != Setting::Shown)
            return &c;
    return nullptr;
}

// A control the operator cannot act on now (a hidden slider) keeps its value.
void resetSwitch(int panel, int control)
{
    ui::operateCtrl(panel, control, static_cast<int>(defaultOf(panel, control)));
}

void resetSlider(int control)
{
    ui::operateCtrl(PANELMAIN, control, defaultOf(PANELMAIN, control));
}

constexpr const char *kTapUnit = "fraction of the full output amplitude";

std::string sliderRange(const ControlCommand &c)
{
    const sliders::Slider *slider = sliders::find(c.control);
    if (slider && *slider->rangeText)
        return slider->rangeText;
    const Limits limits = limitsOf(c);
    return formatNumber(limits.minimum) + " to " + formatNumber(limits.maximum) + ", MIN, MAX, DEF";
}

std::string sliderUnit(const ControlCommand &c)
{
    const sliders::Slider *slider = sliders::find(c.control);
    return slider && slider->tap ? kTapUnit : "the slider's own scale";
}

// What the command takes or answers and its unit, for the reference.
std::pair<std::string, std::string> referenceOf(const ControlCommand &c)
{
    switch (c.setting) {
    case Setting::Slider:
        return {sliderRange(c), sliderUnit(c)};
    case Setting::Switch:
    case Setting::RegisterBit:
        return {"0 or OFF, 1 or ON", ""};
    case Setting::Polarity:
        return {"0 or OPPosite, 1 or PARallel", ""};
    case Setting::PrebufMode:
        return {"0 or MANual, 1 or AUTO", ""};
    case Setting::ClockSelect:
        return {"0 (clock 0), 1 (clock 1)", ""};
    case Setting::Button:
        return {"no parameter", ""};
    case Setting::Shown:
        break;
    }
    if (c.control == PANELMAIN_ADC1 || c.control == PANELMAIN_ADC2)
        return {"answers a number", "V (the monitor's scaled converter value)"};
    return {"answers a number", kTapUnit};
}

} // namespace

const std::vector<ControlCommand> &controlCommands()
{
    static const std::vector<ControlCommand> table = buildTable();
    return table;
}

std::vector<Command> makeControlCommands()
{
    std::vector<Command> commands;
    for (const ControlCommand &c : controlCommands()) {
        const auto [range, unit] = referenceOf(c);
        commands.push_back(described(
            {HeaderPattern(c.header), setterOf(c), queryOf(c), c.setting == Setting::Slider}, range, unit));
    }
    return commands;
}

std::string commandLineFor(int panel, int control)
{
    const ControlCommand *c = commandOf(panel, control);
    if (!c)
        return {};
    std::string header = c->header;
    if (const size_t optional = header.find('['); optional != std::string::npos)
        header.erase(optional);
    if (c->setting == Setting::Button)
        return header;
    return header + " " + shownValue(*c);
}

void resetControls()
{
    // Switches first, then the sliders in their reset order, the side taps
    // before Tap 2 so that Tap 2's range admits its value.
    const int switches[] = {PANELMAIN_RING_INV1, PANELMAIN_RING_INV2,       PANELMAIN_RING_INV3,
                            PANELMAIN_RING_INV4, PANELMAIN_DLYADJ_POLARITY, PANELMAIN_SKEW_P_O,
                            PANELMAIN_CH8_AN,    PANELMAIN_CH9_AN,          PANELMAIN_CH10_AN,
                            PANELMAIN_CH11_AN};
    for (const int control : switches)
        resetSwitch(PANELMAIN, control);
    resetSwitch(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL);
    resetSwitch(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL);
    for (int i = 0; i < sliders::kResetOrder.count; ++i)
        resetSlider(sliders::kResetOrder.controls[i]);
}

} // namespace remote
