/*
 * Builds the command table for the limits on the readings and for the operator's note. A setter
 * parses its parameter, copies the limits in force, changes one member of the copy and puts the
 * whole set back, so no limit state is kept here. Bounds, counts and states pass one shared check
 * before they take effect; the action of a trip bypasses it. Queries read the limits at the moment
 * they are asked.
 */
#include "remote/limit_commands.h"

#include <string>

#include "monitors/limits_in_force.h"
#include "monitors/operator_notes.h"
#include "remote/parameter_values.h"

namespace remote
{
namespace
{

using monitors::LimitAction;
using monitors::LimitSettings;
using monitors::Reading;
using monitors::ReadingLimit;

// The bounds a script may set, in the reading's unit (°C for the die
// temperature, V for the duty cycles as the panel shows them).
constexpr Limits kBoundRange{-1000.0, 1000.0, 0.0};

struct ReadingNode {
    Reading reading;
    const char *header;
    const char *unit;
};

// Each row yields a full set of commands for its reading. The summary query does not walk this
// table: a new row must also be added to anyCrossed().
constexpr ReadingNode kReadingNodes[] = {
    {Reading::DieTemperature, "CALCulate:LIMit:TEMPerature", "\u00b0C"},
    {Reading::DutyCycle1, "CALCulate:LIMit:DCYCle1", "V"},
    {Reading::DutyCycle2, "CALCulate:LIMit:DCYCle2", "V"},
};

// The numbers are cast to LimitAction in setAction(), so they must stay equal to that enum's
// values.
constexpr NamedValue kActions[] = {{"WARN", 0}, {"STOP", 1}, {"RESTore", 2}};

// Puts the limits in force unless the changed one makes no limit.
Outcome applied(const LimitSettings &limits, Reading reading)
{
    const ReadingLimit &limit = limits.of(reading);
    const std::string name = monitors::readingName(reading);
    // Equal bounds pass, and the order is checked even while the limit is off. As each command
    // changes one bound, the order of commands matters: to move 0..10 to 20..30, set the high
    // bound first, because a low of 20 against a high of 10 is refused.
    if (limit.low && limit.high && *limit.low > *limit.high)
        return Outcome::failed(settingsConflict(name + ": the low limit is above the high limit"));
    // A limit that is off may lack both bounds, so a script sets a bound first and turns the limit
    // on afterwards.
    if (limit.enabled && !limit.low && !limit.high)
        return Outcome::failed(settingsConflict(name + ": a limit needs a low or a high bound"));
    // Reached only when both checks pass. A refused change was made to the caller's copy alone, so
    // the limits in force stay as they were.
    monitors::setLimitsInForce(limits);
    return Outcome::done();
}

// The pointer to member picks low or high, so one function serves both bounds. Both arguments are
// captured by value because the handler outlives this call.
Handler boundSetter(Reading reading, std::optional<double> ReadingLimit::*bound)
{
    return [reading, bound](const std::vector<Parameter> &p) {
        const auto value = numberWithin(p, kBoundRange);
        if (std::holds_alternative<ScpiError>(value))
            return Outcome::failed(std::get<ScpiError>(value));
        LimitSettings limits = monitors::limitsInForce();
        limits.of(reading).*bound = std::get<double>(value);
        return applied(limits, reading);
    };
}

Handler boundQuery(Reading reading, std::optional<double> ReadingLimit::*bound)
{
    return [reading, bound](const std::vector<Parameter> &) {
        // A bound that is not set answers the SCPI not-a-number, which a script can tell apart
        // from a bound of 0.
        const std::optional<double> value = monitors::limitsInForce().of(reading).*bound;
        return Outcome::answered(value ? formatNumber(*value) : std::string(kNotANumber));
    };
}

Outcome setCount(Reading reading, const std::vector<Parameter> &p)
{
    // A count of 0 is outside the range and is answered with an error, leaving the old count in
    // force.
    const auto count = integerWithin(p, 1, monitors::kMaxLimitCount);
    if (std::holds_alternative<ScpiError>(count))
        return Outcome::failed(std::get<ScpiError>(count));
    LimitSettings limits = monitors::limitsInForce();
    limits.of(reading).count = std::get<int>(count);
    return applied(limits, reading);
}

Outcome setState(Reading reading, const std::vector<Parameter> &p)
{
    const auto on = booleanOrWord(p);
    if (std::holds_alternative<ScpiError>(on))
        return Outcome::failed(std::get<ScpiError>(on));
    LimitSettings limits = monitors::limitsInForce();
    limits.of(reading).enabled = std::get<int>(on) != 0;
    return applied(limits, reading);
}

Outcome setAction(const std::vector<Parameter> &p)
{
    // Exactly one bare word is accepted; a missing, extra, quoted or numeric parameter gets the
    // same error as an unknown word.
    if (p.size() != 1 || p[0].kind != Parameter::Kind::Word)
        return Outcome::failed(illegalParameterValue("WARN, STOP or RESTore"));
    for (const NamedValue &action : kActions) {
        if (!wordMatches(p[0].text, action.first))
            continue;
        LimitSettings limits = monitors::limitsInForce();
        limits.action = static_cast<LimitAction>(action.second);
        // Stored without applied(), since the action is shared by the readings and cannot make a
        // pair of bounds conflict.
        monitors::setLimitsInForce(limits);
        return Outcome::done();
    }
    return Outcome::failed(illegalParameterValue("WARN, STOP or RESTore"));
}

std::string actionAnswer()
{
    // Answers the short form, so a limit set with RESTore reads back as REST. Without a default
    // case, compilers can warn when an enumerator is added but not handled here.
    switch (monitors::limitsInForce().action) {
    case LimitAction::Warn:
        return "WARN";
    case LimitAction::StopSweep:
        return "STOP";
    case LimitAction::PutBack:
        return "REST";
    }
    return {};
}

// Wraps a function that makes a text as a query handler. The function runs at each query, not when
// the table is built, so the answer is current.
Handler answer(std::function<std::string()> text)
{
    return [text](const std::vector<Parameter> &) { return Outcome::answered(text()); };
}

Outcome writeNote(const std::vector<Parameter> &p)
{
    const auto text = quotedText(p);
    if (std::holds_alternative<ScpiError>(text))
        return Outcome::failed(std::get<ScpiError>(text));
    // An empty string means the note was written; otherwise the text is the reason, passed on to
    // the client in the error.
    const std::string refusal = monitors::writeNote(std::get<std::string>(text));
    return refusal.empty() ? Outcome::done() : Outcome::failed(dataOutOfRange(refusal));
}

void addReadingCommands(std::vector<Command> &commands, const ReadingNode &node)
{
    const Reading r = node.reading;
    const std::string header = node.header;
    commands.push_back(described({HeaderPattern(header + ":LOWer"), boundSetter(r, &ReadingLimit::low),
                                  boundQuery(r, &ReadingLimit::low)},
                                 "-1000 to 1000, the low bound; the query answers it", node.unit));
    commands.push_back(described({HeaderPattern(header + ":UPPer"), boundSetter(r, &ReadingLimit::high),
                                  boundQuery(r, &ReadingLimit::high)},
                                 "-1000 to 1000, the high bound; the query answers it", node.unit));
    commands.push_back(
        described({HeaderPattern(header + ":COUNt"), [r](const auto &p) { return setCount(r, p); },
                   answer([r] { return std::to_string(monitors::limitsInForce().of(r).count); })},
                  "the readings in a row beyond a bound that cross the limit, 1 or more"));
    commands.push_back(
        described({HeaderPattern(header + ":STATe"), [r](const auto &p) { return setState(r, p); },
                   answer([r] { return std::string(monitors::limitsInForce().of(r).enabled ? "1" : "0"); })},
                  "ON or OFF, whether the limit is checked"));
    // The empty first handler leaves this header with a query only; SYSTem:NOTE below leaves the
    // second one empty instead.
    commands.push_back(described({HeaderPattern(header + ":FAIL"), {}, answer([r] {
                                      return std::string(monitors::limitCrossed(r) ? "1" : "0");
                                  })},
                                 "answers 1 while the limit is crossed, else 0"));
}

bool anyCrossed()
{
    return monitors::limitCrossed(Reading::DieTemperature) || monitors::limitCrossed(Reading::DutyCycle1) ||
           monitors::limitCrossed(Reading::DutyCycle2);
}

} // namespace

std::vector<Command> makeLimitCommands()
{
    std::vector<Command> commands;
    for (const ReadingNode &node : kReadingNodes)
        addReadingCommands(commands, node);
    commands.push_back(
        described({HeaderPattern("CALCulate:LIMit:ACTion"), setAction, answer(actionAnswer)},
                  "WARN, STOP (the sweep) or RESTore (the sweep stopped, the settings put back)"));
    commands.push_back(described({HeaderPattern("CALCulate:LIMit:FAIL"), {}, answer([] {
                                      return std::string(anyCrossed() ? "1" : "0");
                                  })},
                                 "answers 1 while any limit is crossed, else 0"));
    commands.push_back(described({HeaderPattern("SYSTem:NOTE"), writeNote, {}},
                                 "\"<text>\", one line, a note in the readings log"));
    return commands;
}

} // namespace remote
