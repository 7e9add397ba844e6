#include "remote/command_processor.h"

#include "remote/compare_commands.h"
#include "remote/control_commands.h"
#include "remote/file_commands.h"
#include "remote/instrument_commands.h"
#include "remote/limit_commands.h"
#include "remote/register_commands.h"
#include "remote/sweep_commands.h"
#include "remote/undo_commands.h"

namespace remote
{
namespace
{

std::string headerText(const ProgramUnit &unit)
{
    std::string text = unit.common ? "*" : "";
    for (size_t i = 0; i < unit.nodes.size(); ++i)
        text += (i ? ":" : "") + unit.nodes[i];
    return text + (unit.query ? "?" : "");
}

} // namespace

CommandProcessor::CommandProcessor() : CommandProcessor(SettingsFolder::workingDirectory()) {}

CommandProcessor::CommandProcessor(std::shared_ptr<const SettingsFolder> folder)
    : CommandProcessor(std::make_shared<InstrumentStatus>(), std::move(folder))
{
}

CommandProcessor::CommandProcessor(std::shared_ptr<InstrumentStatus> status,
                                   std::shared_ptr<const SettingsFolder> folder)
    : status_(std::move(status)), commands_(makeInstrumentCommands(*status_))
{
    for (Command &command : makeFileCommands(folder))
        commands_.push_back(std::move(command));
    for (Command &command : makeCompareCommands(std::move(folder)))
        commands_.push_back(std::move(command));
    for (Command &command : makeControlCommands())
        commands_.push_back(std::move(command));
    for (Command &command : makeRegisterCommands())
        commands_.push_back(std::move(command));
    for (Command &command : makeUndoCommands())
        commands_.push_back(std::move(command));
    for (Command &command : makeSweepCommands())
        commands_.push_back(std::move(command));
    for (Command &command : makeLimitCommands())
        commands_.push_back(std::move(command));
}

LineResult CommandProcessor::execute(std::string_view line)
{
    LineResult result;
    ScpiError error;
    const auto units = parseProgramMessage(line, &error);
    if (!units) {
        status_->report(error);
        result.error = error;
        return result;
    }
    std::vector<std::string> path; // the nodes a unit after ';' is relative to
    std::vector<std::string> answers;
    for (const ProgramUnit &unit : *units) {
        const Command *command = find(unit, &path, &error);
        Outcome outcome = command ? run(unit, *command) : Outcome::failed(error);
        if (outcome.error) {
            status_->report(*outcome.error);
            result.error = outcome.error;
            break;
        }
        if (unit.query)
            answers.push_back(std::move(outcome.answer));
    }
    if (!answers.empty()) {
        std::string joined;
        for (size_t i = 0; i < answers.size(); ++i)
            joined += (i ? ";" : "") + answers[i];
        result.answer = std::move(joined);
    }
    return result;
}

// A unit after ';' names a node below the previous unit's path (a common
// command leaves the path as it is); a header that matches nothing there is
// taken from the root.
const Command *CommandProcessor::find(const ProgramUnit &unit, std::vector<std::string> *path,
                                      ScpiError *error) const
{
    if (unit.common) {
        if (const Command *command = findNodes(unit.nodes, true))
            return command;
        *error = undefinedHeader(headerText(unit));
        return nullptr;
    }
    if (!unit.absolute && !path->empty()) {
        std::vector<std::string> below = *path;
        below.insert(below.end(), unit.nodes.begin(), unit.nodes.end());
        if (const Command *command = findNodes(below, false)) {
            path->assign(below.begin(), below.end() - 1);
            return command;
        }
    }
    if (const Command *command = findNodes(unit.nodes, false)) {
        path->assign(unit.nodes.begin(), unit.nodes.end() - 1);
        return command;
    }
    for (const Command &command : commands_)
        if (command.header.matches(unit.nodes, unit.common, true)) {
            *error = headerSuffixOutOfRange(headerText(unit));
            return nullptr;
        }
    *error = undefinedHeader(headerText(unit));
    return nullptr;
}

const Command *CommandProcessor::findNodes(const std::vector<std::string> &nodes, bool common) const
{
    for (const Command &command : commands_)
        if (command.header.matches(nodes, common))
            return &command;
    return nullptr;
}

Outcome CommandProcessor::run(const ProgramUnit &unit, const Command &command) const
{
    if (unit.query) {
        if (!command.query)
            return Outcome::failed(undefinedHeader(headerText(unit) + " has no query form"));
        if (!unit.parameters.empty() && !command.queryTakesParameters && !command.queryTakesText)
            return Outcome::failed(parameterNotAllowed());
        return command.query(unit.parameters);
    }
    if (!command.set)
        return Outcome::failed(undefinedHeader(headerText(unit) + " is a query only"));
    return command.set(unit.parameters);
}

} // namespace remote
