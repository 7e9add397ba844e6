#include "remote/undo_commands.h"

#include <optional>
#include <string>

#include "remote/parameter_values.h"
#include "src/app/undo_recording.h"

namespace remote
{
namespace
{

// An undo or redo, or the name of the step it would act on.
using StepFunction = std::optional<std::string> (*)();

// Nothing to undo or redo is a settings conflict, as for any control that
// cannot act now.
Handler acting(StepFunction action, const char *nothing)
{
    return [action, nothing](const std::vector<Parameter> &parameters) {
        if (const auto error = noParameters(parameters))
            return Outcome::failed(*error);
        if (!action())
            return Outcome::failed(settingsConflict(nothing));
        return Outcome::done();
    };
}

// A string answer: in double quotes, each one inside doubled.
std::string quoted(const std::string &text)
{
    std::string answer = "\"";
    for (const char c : text) {
        if (c == '"')
            answer += '"';
        answer += c;
    }
    return answer + '"';
}

Handler naming(StepFunction name)
{
    return [name](const std::vector<Parameter> &) { return Outcome::answered(quoted(name().value_or(""))); };
}

} // namespace

std::vector<Command> makeUndoCommands()
{
    return {
        described(
            {HeaderPattern("SYSTem:UNDO"), acting(undo::undoStep, "nothing to undo"), naming(undo::undoName)},
            "no parameter; the query answers the step it would undo, quoted"),
        described(
            {HeaderPattern("SYSTem:REDO"), acting(undo::redoStep, "nothing to redo"), naming(undo::redoName)},
            "no parameter; the query answers the step it would redo, quoted"),
    };
}

} // namespace remote
