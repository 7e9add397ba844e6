// One command of the tree: its header and what it does when set and when
// queried (either may be missing). Handlers run on the user-interface thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "remote/header_pattern.h"
#include "remote/program_message.h"
#include "remote/scpi_error.h"

namespace remote
{

// What a command gives back: an error, or for a query its answer.
struct Outcome {
    std::optional<ScpiError> error;
    std::string answer;

    static Outcome done() { return {}; }
    static Outcome answered(std::string text) { return {std::nullopt, std::move(text)}; }
    static Outcome failed(ScpiError error) { return {std::move(error), {}}; }
};

using Handler = std::function<Outcome(const std::vector<Parameter> &parameters)>;

struct Command {
    HeaderPattern header;
    Handler set;   // empty: the header has no set form
    Handler query; // empty: the header has no query form
    // Whether the query takes parameters: a limit's name (MINimum, MAXimum,
    // DEFault) or what it asks about (a channel); other queries take none.
    bool queryTakesParameters = false;
    // Whether the query takes one quoted text (a file name).
    bool queryTakesText = false;
    // What the command takes or answers and in which unit, as the reference
    // of the commands lists them; "" where there is nothing to say.
    std::string range{};
    std::string unit{};
};

// The command with what it takes or answers and its unit, for the reference.
inline Command described(Command command, std::string range, std::string unit = {})
{
    command.range = std::move(range);
    command.unit = std::move(unit);
    return command;
}

} // namespace remote
