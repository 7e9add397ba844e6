#include "remote/instrument_commands.h"

#include <charconv>

#include "remote/control_commands.h"
#include "remote/parameter_values.h"
#include "remote/sweep_commands.h"
#include "src/app/panel_values.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

constexpr const char *kMaker = "VORXLABS";

std::string textShown(int panel, int control)
{
    std::string text;
    ui::getCtrlVal(panel, control, &text);
    return text;
}

// No field of the identity may hold a comma.
std::string idnField(std::string text, const char *instead)
{
    if (text.empty())
        return instead;
    for (char &c : text)
        if (c == ',' || c == ';')
            c = ' ';
    return text;
}

std::string identity()
{
    std::string version = textShown(PANELMAIN, PANELMAIN_TEXTMSG); // "V 1.0.9"
    if (version.rfind("V ", 0) == 0)
        version.erase(0, 2);
    const BoardIdentity &board = openedBoard();
    return std::string(kMaker) + "," + idnField(board.description, "NO BOARD") + "," +
           idnField(board.serialNumber, "0") + "," + idnField(version, "0");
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
    return {
        {HeaderPattern("*IDN"), {}, answering(identity)},
        {HeaderPattern("*RST"),
         acting([] {
             abortSweep(); // an operation under way ends before the reset
             resetControls();
         }),
         {}},
        {HeaderPattern("*TST"), {}, answering(selfTest)},
        {HeaderPattern("*OPC"), acting([&status] { status.operationComplete(); }), answering([&status] {
             status.askLinkBarrier();
             return std::string("1");
         })},
        {HeaderPattern("*WAI"), acting([] {}), {}},
        {HeaderPattern("*CLS"), acting([&status] { status.clear(); }), {}},
        {HeaderPattern("*ESR"), {}, answering([&status] { return std::to_string(status.takeEvents()); })},
        {HeaderPattern("*ESE"), maskSetter([&status](int mask) { status.setEventEnable(mask); }),
         answering([&status] { return std::to_string(status.eventEnable()); })},
        {HeaderPattern("*SRE"), maskSetter([&status](int mask) { status.setServiceRequestEnable(mask); }),
         answering([&status] { return std::to_string(status.serviceRequestEnable()); })},
        {HeaderPattern("*STB"), {}, answering([&status] { return std::to_string(status.statusByte()); })},
        {HeaderPattern("SYSTem:ERRor[:NEXT]"), {}, answering([&status] {
             return formatError(status.errors().next());
         })},
        {HeaderPattern("SYSTem:ERRor:COUNt"), {}, answering([&status] {
             return std::to_string(status.errors().count());
         })},
        {HeaderPattern("SYSTem:VERSion"), {}, answering([] { return std::string("1999.0"); })},
        {HeaderPattern("SYSTem:CONNected"), {}, answering([] {
             return std::to_string(intValueOf(PANELMAIN, PANELMAIN_USB_ALIVE));
         })},
        {HeaderPattern("SYSTem:CHIP"), {}, answering([] {
             return "\"" + textShown(PANELMAIN, PANELMAIN_CHIP_TYPE) + "\"";
         })},
        {HeaderPattern("MEASure:TEMPerature"), {}, answering([] {
             return temperatureAnswer(textShown(PANELMAIN, PANELMAIN_TEMP));
         })},
        {HeaderPattern("REGister[:IMAGe]"), {}, answering([] { return std::to_string(AmpRegImage); })},
    };
}

} // namespace remote
