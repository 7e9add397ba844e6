// The reference of the remote commands, made from the command table itself:
// every header with its forms, what it takes or answers, and its unit.
#pragma once

#include <string>
#include <vector>

namespace remote
{

struct CommandReference {
    std::string header; // as the table writes it, "TAP1:INVert"
    std::string forms;  // "set and query", "set only" or "query only"
    std::string range;
    std::string unit;
};

// Every command in the order the table holds them.
std::vector<CommandReference> commandReference();

} // namespace remote
