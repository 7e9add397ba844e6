/*
 * Builds a throwaway processor with a status of its own and copies its table into rows. The texts
 * are copied, so the rows outlive the processor.
 */
#include "remote/command_reference.h"

#include "remote/command_processor.h"

namespace remote
{
namespace
{

std::string formsOf(const Command &command)
{
    if (command.set && command.query)
        return "set and query";
    return command.set ? "set only" : "query only";
}

} // namespace

std::vector<CommandReference> commandReference()
{
    const CommandProcessor processor;
    std::vector<CommandReference> rows;
    for (const Command &command : processor.commands())
        rows.push_back({command.header.written(), formsOf(command), command.range, command.unit});
    return rows;
}

} // namespace remote
