/*
 * Builds the commands that set up, start, stop and query the program's one sweep. The setters only
 * store into a SweepSettings shared by the handlers of one makeSweepCommands call; the sweep sees
 * nothing of it until initiate turns the settings into a plan. Settings may therefore arrive in
 * any order, and a value outside the control's range is refused at INITiate rather than when it is
 * set. ABORt, SWEep:STATe? and FETCh? bypass the settings and go straight to sweep::theSweep(), so
 * they concern a sweep started from elsewhere as well.
 */
#include "remote/sweep_commands.h"

#include <memory>

#include "remote/parameter_values.h"
#include "sweep/sweep.h"

namespace remote
{
namespace
{

// What the next INITiate will use. The handlers hold it through a shared_ptr, so it lives as long
// as any of them, and a change made while a sweep runs does not alter the plan already handed
// over.
struct SweepSettings {
    std::string control = "TAP1";
    sweep::ValuesSpec values{sweep::Spacing::Step, 0.0, 0.375, 0.125, 2, {}};
    double dwellSeconds = 0.0;
    int count = 1;
    sweep::Direction direction = sweep::Direction::Up;
    sweep::After after = sweep::After::Return;
};

using Settings = std::shared_ptr<SweepSettings>;

// The refusals, joined, as an error's detail.
std::string joined(const std::vector<std::string> &refusals)
{
    std::string text;
    for (const std::string &refusal : refusals)
        text += (text.empty() ? "" : "; ") + refusal;
    return text;
}

// The variant must hold the error; std::get throws when it holds a number, so callers test with
// holds_alternative first.
Outcome failedWith(const std::variant<double, ScpiError> &value)
{
    return Outcome::failed(std::get<ScpiError>(value));
}

// Any finite number; the control's range is checked when the sweep starts.
std::variant<double, ScpiError> anyNumber(const std::vector<Parameter> &parameters)
{
    return numberWithin(parameters, {-1e300, 1e300, 0.0});
}

// STARt and STOP keep the spacing of a linear sweep (a list turns linear);
// STEP makes it a sweep by step.
Handler valuesNumberSetter(Settings settings, double sweep::ValuesSpec::*field)
{
    return [settings, field](const std::vector<Parameter> &p) {
        const auto value = anyNumber(p);
        if (std::holds_alternative<ScpiError>(value))
            return failedWith(value);
        // The value is stored only after it has parsed, so a refused parameter leaves both the
        // number and the spacing as they were. The member pointer lets one function serve start,
        // stop and step.
        settings->values.*field = std::get<double>(value);
        // After SWEep:POINts 5, a new STARt keeps the five points, while a new STEP changes the
        // spacing to Step. After LIST:VALues any of the three changes it to Step; the list itself
        // stays stored and LIST:VALues? still answers it.
        if (field == &sweep::ValuesSpec::step || settings->values.spacing == sweep::Spacing::List)
            settings->values.spacing = sweep::Spacing::Step;
        return Outcome::done();
    };
}

Handler answer(std::function<std::string()> text)
{
    // text runs at each query, so the answer shows the settings of that moment. Parameters given
    // with the query are ignored.
    return [text](const std::vector<Parameter> &) { return Outcome::answered(text()); };
}

// The control's name in the sweep's table, as the header would be written.
const sweep::SweptControl *controlNamed(const std::string &name)
{
    std::vector<std::string> nodes;
    std::string node;
    // The added colon closes the last node, so no separate step is needed after the loop:
    // "REGister:BIT5" becomes the nodes "REGISTER" and "BIT5".
    for (const char c : name + ":") {
        if (c == ':') {
            nodes.push_back(node);
            node.clear();
        } else {
            // Only the ASCII letters a to z are raised, independent of the locale.
            node += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    for (const sweep::SweptControl &control : sweep::sweptControls())
        if (HeaderPattern(control.name).matches(nodes, false))
            return &control;
    return nullptr;
}

Outcome setControl(const Settings &settings, const std::vector<Parameter> &parameters)
{
    if (parameters.size() != 1)
        return Outcome::failed(parameters.empty() ? missingParameter() : parameterNotAllowed());
    // Only a number is refused by its kind; anything else goes on to the lookup as text, so the
    // name need not be in quotes to get there.
    if (parameters[0].kind == Parameter::Kind::Number)
        return Outcome::failed(dataTypeError());
    const sweep::SweptControl *control = controlNamed(parameters[0].text);
    if (control == nullptr)
        return Outcome::failed(illegalParameterValue("no control to sweep is named " + parameters[0].text));
    // The table's own spelling is kept, not the client's, because initiate later looks the control
    // up by this name and the query answers it.
    settings->control = control->name;
    return Outcome::done();
}

Outcome setList(const Settings &settings, const std::vector<Parameter> &parameters)
{
    if (parameters.empty())
        return Outcome::failed(missingParameter());
    if (parameters.size() > sweep::kMostValues)
        return Outcome::failed(
            dataOutOfRange("a list holds at most " + std::to_string(sweep::kMostValues) + " values"));
    // The values gather in a local list first. If the third of five is refused, the earlier list
    // and the spacing stay in force.
    std::vector<double> list;
    for (const Parameter &parameter : parameters) {
        // anyNumber expects a whole parameter list, so each value is passed as a list of one.
        const auto value = anyNumber({parameter});
        if (std::holds_alternative<ScpiError>(value))
            return failedWith(value);
        list.push_back(std::get<double>(value));
    }
    settings->values.list = std::move(list);
    settings->values.spacing = sweep::Spacing::List;
    return Outcome::done();
}

std::string listAnswer(const Settings &settings)
{
    std::string text;
    for (const double value : settings->values.list)
        text += (text.empty() ? "" : ",") + formatNumber(value);
    return text;
}

// A word of `words` (short or long form) naming a value.
template <typename Value>
Handler wordSetter(Settings settings, Value SweepSettings::*field,
                   std::vector<std::pair<const char *, Value>> words)
{
    // The handler keeps its own copy of the words, so the vector passed in need not outlive this
    // call.
    return [settings, field, words](const std::vector<Parameter> &parameters) {
        if (parameters.size() != 1)
            return Outcome::failed(parameters.empty() ? missingParameter() : parameterNotAllowed());
        // A parameter that is not a word matches nothing in the loop and ends as an illegal value,
        // like an unknown word.
        for (const auto &[word, value] : words)
            if (parameters[0].kind == Parameter::Kind::Word && wordMatches(parameters[0].text, word)) {
                (*settings).*field = value;
                return Outcome::done();
            }
        return Outcome::failed(illegalParameterValue());
    };
}

const std::vector<std::pair<const char *, sweep::Direction>> kDirections = {
    {"UP", sweep::Direction::Up}, {"DOWN", sweep::Direction::Down}, {"UPDown", sweep::Direction::UpDown}};

std::string directionAnswer(sweep::Direction direction)
{
    // The answer is the short form, UPD for UPDown, which can be sent back as a parameter.
    return direction == sweep::Direction::Up ? "UP" : direction == sweep::Direction::Down ? "DOWN" : "UPD";
}

Outcome initiate(const Settings &settings)
{
    sweep::Plan plan;
    // The lookup's result is used without a null check. This relies on the stored name being in
    // the sweep's table: setControl stores only names from there, and the default must be one of
    // them too.
    plan.control = sweep::findSweptControl(settings->control);
    // The range is asked for now, not when the values were set, so whatever limits the control at
    // this moment decides. Values it refuses are reported as out of range and the sweep is not
    // started.
    sweep::Values values = sweep::valuesOf(settings->values, *plan.control, sweep::rangeNow(*plan.control));
    if (!values.refusals.empty())
        return Outcome::failed(dataOutOfRange(joined(values.refusals)));
    plan.values = std::move(values.values);
    plan.dwellSeconds = settings->dwellSeconds;
    plan.count = settings->count;
    plan.direction = settings->direction;
    plan.after = settings->after;
    // start answers with its reasons for refusing, and an empty list means the sweep was accepted.
    // These reasons become a settings conflict, which lets a script tell them from bad values.
    const std::vector<std::string> refusals = sweep::theSweep().start(plan);
    if (!refusals.empty())
        return Outcome::failed(settingsConflict(joined(refusals)));
    return Outcome::done();
}

std::string stateAnswer()
{
    const sweep::SweepRun &run = sweep::theSweep();
    switch (run.state()) {
    case sweep::State::Idle:
        return "IDLE";
    case sweep::State::Running:
        return "RUNNING";
    case sweep::State::Paused:
        return "PAUSED";
    case sweep::State::Ended:
        break;
    }
    // Reached only in the Ended state. An end without a recorded reason is answered as DONE.
    switch (run.endReason().value_or(sweep::EndReason::Done)) {
    case sweep::EndReason::Done:
        return "DONE";
    case sweep::EndReason::Stop:
        return "STOPPED";
    case sweep::EndReason::Unplug:
        return "UNPLUGGED";
    case sweep::EndReason::Limit:
        return "LIMIT";
    }
    return {};
}

Handler acting(std::function<Outcome()> action)
{
    return [action](const std::vector<Parameter> &parameters) {
        // Parameters are checked before the action runs, so "ABORt 1" is refused and the sweep
        // goes on.
        if (const auto error = noParameters(parameters))
            return Outcome::failed(*error);
        return action();
    };
}

} // namespace

std::vector<Command> makeSweepCommands()
{
    // Each call makes fresh settings, so two processors never see each other's. The lambdas below
    // capture the pointer by value and share the one object.
    const Settings s = std::make_shared<SweepSettings>();
    using sweep::ValuesSpec;
    return {
        described({HeaderPattern("SWEep:CONTrol"), [s](const auto &p) { return setControl(s, p); },
                   answer([s] { return "\"" + s->control + "\""; })},
                  "\"<control header>\", e.g. \"TAP1\" or \"REGister:BIT5\"; the query answers it quoted"),
        described({HeaderPattern("SWEep:STARt"), valuesNumberSetter(s, &ValuesSpec::start),
                   answer([s] { return formatNumber(s->values.start); })},
                  "the first value, in the control's range", "the control's unit"),
        described({HeaderPattern("SWEep:STOP"), valuesNumberSetter(s, &ValuesSpec::stop),
                   answer([s] { return formatNumber(s->values.stop); })},
                  "the last value, in the control's range", "the control's unit"),
        described({HeaderPattern("SWEep:STEP"), valuesNumberSetter(s, &ValuesSpec::step),
                   answer([s] { return formatNumber(s->values.step); })},
                  "the step between values (its sign is taken from start and stop)", "the control's unit"),
        described({HeaderPattern("SWEep:POINts"),
                   [s](const std::vector<Parameter> &p) {
                       // At least two values are needed, one for each end. The range is checked
                       // before anything is stored.
                       const auto points = integerWithin(p, 2, static_cast<int>(sweep::kMostValues));
                       if (const auto *error = std::get_if<ScpiError>(&points))
                           return Outcome::failed(*error);
                       s->values.points = std::get<int>(points);
                       // Giving a number of points selects spacing by points. The step stays
                       // stored and is still answered by its query, but takes effect again only
                       // once STEP, or STARt or STOP after a list, restores that spacing.
                       s->values.spacing = sweep::Spacing::Points;
                       return Outcome::done();
                   },
                   answer([s] { return std::to_string(s->values.points); })},
                  "2 to 10000 values from start to stop"),
        described({HeaderPattern("LIST:VALues"), [s](const auto &p) { return setList(s, p); },
                   answer([s] { return listAnswer(s); })},
                  "values, comma-separated, each in the control's range (at most 10000)",
                  "the control's unit"),
        described({HeaderPattern("SWEep:DWELl"),
                   [s](const std::vector<Parameter> &p) {
                       const auto dwell = numberWithin(p, {0.0, sweep::kLongestDwellSeconds, 0.0});
                       if (std::holds_alternative<ScpiError>(dwell))
                           return failedWith(dwell);
                       s->dwellSeconds = std::get<double>(dwell);
                       return Outcome::done();
                   },
                   answer([s] { return formatNumber(s->dwellSeconds); })},
                  "0 to 3600, the time each step holds beyond its first read-back", "s"),
        described({HeaderPattern("SWEep:COUNt"),
                   [s](const std::vector<Parameter> &p) {
                       const auto count = integerWithin(p, 1, sweep::kMostRepeats);
                       if (const auto *error = std::get_if<ScpiError>(&count))
                           return Outcome::failed(*error);
                       s->count = std::get<int>(count);
                       return Outcome::done();
                   },
                   answer([s] { return std::to_string(s->count); })},
                  "1 to 1000 repeats"),
        described({HeaderPattern("SWEep:DIRection"), wordSetter(s, &SweepSettings::direction, kDirections),
                   answer([s] { return directionAnswer(s->direction); })},
                  "UP, DOWN or UPDown"),
        described({HeaderPattern("SWEep:RETurn"),
                   [s](const std::vector<Parameter> &p) {
                       const auto on = booleanOrWord(p);
                       if (const auto *error = std::get_if<ScpiError>(&on))
                           return Outcome::failed(*error);
                       // The parsed value is an integer, and any nonzero one counts as ON; the
                       // query answers 1 or 0.
                       s->after = std::get<int>(on) != 0 ? sweep::After::Return : sweep::After::Stay;
                       return Outcome::done();
                   },
                   answer([s] { return std::string(s->after == sweep::After::Return ? "1" : "0"); })},
                  "ON (back to the value before the sweep) or OFF (stay at the last)"),
        described({HeaderPattern("INITiate[:IMMediate]"), acting([s] { return initiate(s); }), {}},
                  "no parameter; starts the sweep (*OPC? answers once it has ended)"),
        described({HeaderPattern("ABORt"),
                   acting([] {
                       abortSweep();
                       return Outcome::done();
                   }),
                   {}},
                  "no parameter; stops the sweep, keeping what it measured"),
        described(
            {HeaderPattern("SWEep:STATe"), {}, answer(stateAnswer)},
            "answers IDLE, RUNNING, PAUSED, or how the last sweep ended: DONE, STOPPED, UNPLUGGED, LIMIT"),
        described({HeaderPattern("FETCh"), {}, answer([] {
                       // The rows are fetched without looking at the sweep's state, so a script
                       // that wants the finished table must first wait for the end, for example
                       // with *OPC?.
                       return sweep::fetchedNumbers(sweep::theSweep().rows());
                   })},
                  "answers the table, six numbers a row (step, value, seconds, die temperature, duty cycles "
                  "1 and 2), comma-separated"),
    };
}

void abortSweep()
{
    sweep::theSweep().stop();
}

void whenSweepEnded(std::function<void()> action)
{
    // The wait is for the program's one sweep, whichever processor or part of the program started
    // it.
    sweep::theSweep().whenEnded(std::move(action));
}

} // namespace remote
