/*
 * Supplies the command table entries for the control register and the DAC codes, each tying a
 * header to the functions behind its set and query forms. A register word passes the range check,
 * the unused-bit check and the entry itself in turn, and the first to object decides the failed
 * outcome. The queries read the program's state when they are called, not when the table is made.
 */
#include "remote/register_commands.h"

#include <climits>
#include <variant>

#include "remote/parameter_values.h"
#include "src/app/state.h"
#include "workbench/dac_channels.h"
#include "workbench/register_entry.h"

namespace remote
{
namespace
{

constexpr const char *kWordRange = "0 to #H7F7F7FFF with bits 15, 23 and 31 clear, decimal or #H";

Outcome enterWord(const std::vector<Parameter> &parameters)
{
    const auto word = integerWithin(parameters, 0, INT_MAX);
    // A number out of range gets the full rule as its detail in place of the one from
    // integerWithin; its other errors pass unchanged.
    if (const auto *error = std::get_if<ScpiError>(&word))
        return Outcome::failed(error->code == dataOutOfRange().code ? dataOutOfRange(kWordRange) : *error);
    // The limit of INT_MAX has already kept bit 31 clear; this catches unused bits that lie within
    // that range.
    if (workbench::setsUnusedBits(static_cast<unsigned>(std::get<int>(word))))
        return Outcome::failed(dataOutOfRange(kWordRange));
    const workbench::WordEntry entry =
        workbench::enterRegisterWord(static_cast<unsigned>(std::get<int>(word)));
    if (entry.problem)
        return Outcome::failed(settingsConflict(*entry.problem));
    return Outcome::done();
}

// The code, whether the chip has taken it, and the headers of the sliders
// that drive the channel: 2047,1,"TAP1".
Outcome channelCode(const std::vector<Parameter> &parameters)
{
    const auto channel = integerWithin(parameters, 0, workbench::kDacChannels - 1);
    if (const auto *error = std::get_if<ScpiError>(&channel))
        return Outcome::failed(*error);
    const workbench::DacChannel dac = workbench::dacChannel(std::get<int>(channel));
    std::string headers;
    // Two sliders share one quoted field, as in "TAP1,TAP2"; a channel that drives none answers
    // "".
    for (const sliders::Slider *slider : dac.driven)
        headers += (headers.empty() ? "" : ",") + std::string(slider->remoteHeader);
    return Outcome::answered(std::to_string(dac.code) + "," + (workbench::boardTakesCodes() ? "1" : "0") +
                             ",\"" + headers + "\"");
}

} // namespace

std::vector<Command> makeRegisterCommands()
{
    return {
        {.header = HeaderPattern("REGister[:IMAGe]"),
         .set = enterWord,
         .query =
             [](const std::vector<Parameter> &) { return Outcome::answered(std::to_string(AmpRegImage)); },
         .range = kWordRange,
         .unit = "the 32-bit register word"},
        {.header = HeaderPattern("DAC:CODE"),
         .set = {},
         .query = channelCode,
         .queryTakesParameters = true,
         .range = "channel 0 to 15",
         .unit = "DAC code, 0 to 4095"},
    };
}

} // namespace remote
