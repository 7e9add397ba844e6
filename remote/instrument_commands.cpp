#include "remote/instrument_commands.h"

#include <charconv>

#include "remote/control_commands.h"
#include "remote/instrument_identity.h"
#include "remote/parameter_values.h"
#include "remote/sweep_commands.h"
#include "src/app/panel_values.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

std::string textShown(int panel, int control)
{
    std::string text;
    ui::getCtrlVal(panel, control, &text);
    return text;
}

Handler answering(std::function<std::string()> answer)
{
    return [answer](const std::vector<Parameter> &) { return Outcome::answered(answer()); };
}

Handler acting(std::function<void()> action)
{
    return [action](const std::vector<Parameter> &parameters) {
        if (const auto error = noParameters(parameters))
            return Outcome::failed(*error);
        action();
        return Outcome::done();
    };
}

// Sets an 8-bit mask (*ESE, *SRE) from its one parameter.
Handler maskSetter(std::function<void(int)> set)
{
    return [set](const std::vector<Parameter> &parameters) {
        const auto mask = integerWithin(parameters, 0, 255);
        if (const auto *error = std::get_if<ScpiError>(&mask))
            return Outcome::failed(*error);
        set(std::get<int>(mask));
        return Outcome::done();
    };
}

// *TST?: the self-test passes (0) while every panel the commands operate is loaded.
std::string selfTest()
{
    for (const ControlCommand &c : controlCommands()) {
        int visible = 0;
        if (ui::getPanelAttribute(*c.panel, ui::ATTR_PANEL_VISIBLE, &visible) != 0)
            return "1";
    }
    return "0";
}

// SYSTem:ERRor:ALL?: every queued error, oldest first, which are then gone;
// 0,"No error" when there is none.
std::string allErrors(ErrorQueue &errors)
{
    std::string all = formatError(errors.next());
    while (errors.count() > 0)
        all += "," + formatError(errors.next());
    return all;
}

} // namespace

std::string temperatureAnswer(const std::string &shown)
{
    double value = 0.0;
    const char *first = shown.data();
    const char *last = first + shown.size();
    if (first != last && *first == '-')
        ++first;
    const auto [end, problem] = std::from_chars(first, last, value);
    if (problem != std::errc() || end == first)
        return kNotANumber;
    return std::string(shown.data(), end);
}

std::vector<Command> makeInstrumentCommands(InstrumentStatus &status)
{
    constexpr const char *kAnswersMask = "answers 0 to 255";
    constexpr const char *kNone = "no parameter";
    return {
        described({HeaderPattern("*IDN"), {}, answering([] { return identityAnswer(instrumentIdentity()); })},
                  "answers maker, board, serial number, version"),
        described({HeaderPattern("*RST"),
                   acting([] {
                       abortSweep(); // an operation under way ends before the reset
                       undo::recordCompound("*RST", resetControls);
                   }),
                   {}},
                  kNone),
        described({HeaderPattern("*TST"), {}, answering(selfTest)}, "answers 0 (passed) or 1 (failed)"),
        described(
            {HeaderPattern("*OPC"), acting([&status] { status.operationComplete(); }), answering([&status] {
                 status.askLinkBarrier();
                 return std::string("1");
             })},
            kNone),
        described({HeaderPattern("*OPT"), {}, answering([] { return std::string("0"); })},
                  "answers 0, no options"),
        described({HeaderPattern("*WAI"), acting([] {}), {}}, kNone),
        described({HeaderPattern("*CLS"), acting([&status] { status.clear(); }), {}}, kNone),
        described(
            {HeaderPattern("*ESR"), {}, answering([&status] { return std::to_string(status.takeEvents()); })},
            kAnswersMask),
        described({HeaderPattern("*ESE"), maskSetter([&status](int mask) { status.setEventEnable(mask); }),
                   answering([&status] { return std::to_string(status.eventEnable()); })},
                  "0 to 255"),
        described({HeaderPattern("*SRE"),
                   maskSetter([&status](int mask) { status.setServiceRequestEnable(mask); }),
                   answering([&status] { return std::to_string(status.serviceRequestEnable()); })},
                  "0 to 255"),
        described(
            {HeaderPattern("*STB"), {}, answering([&status] { return std::to_string(status.statusByte()); })},
            kAnswersMask),
        described({HeaderPattern("SYSTem:ERRor[:NEXT]"), {}, answering([&status] {
                       return formatError(status.errors().next());
                   })},
                  "answers the oldest error: code, quoted text"),
        described({HeaderPattern("SYSTem:ERRor:COUNt"), {}, answering([&status] {
                       return std::to_string(status.errors().count());
                   })},
                  "answers 0 to 16, the errors queued"),
        described({HeaderPattern("SYSTem:ERRor:ALL"), {}, answering([&status] {
                       return allErrors(status.errors());
                   })},
                  "answers every error queued, oldest first, comma-separated"),
        described({HeaderPattern("SYSTem:VERSion"), {}, answering([] { return std::string("1999.0"); })},
                  "answers 1999.0"),
        described({HeaderPattern("SYSTem:CONNected"), {}, answering([] {
                       return std::to_string(intValueOf(PANELMAIN, PANELMAIN_USB_ALIVE));
                   })},
                  "answers 1 while a board is connected, else 0"),
        described({HeaderPattern("SYSTem:CHIP"), {}, answering([] {
                       return "\"" + textShown(PANELMAIN, PANELMAIN_CHIP_TYPE) + "\"";
                   })},
                  "answers the part, quoted"),
        described({HeaderPattern("MEASure:TEMPerature"), {}, answering([] {
                       return temperatureAnswer(textShown(PANELMAIN, PANELMAIN_TEMP));
                   })},
                  "answers a number; 9.91E+37 while there is no reading", "°C"),
    };
}

} // namespace remote
