// Runs lines of SCPI commands against the panels: parses each line, finds
// each unit's command, runs it, queues the errors and joins the answers of
// the queries. The same parser and error handling serve the socket and the
// macros. Runs on the user-interface thread, between events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/command.h"
#include "remote/instrument_status.h"
#include "remote/settings_folder.h"

namespace remote
{

struct LineResult {
    std::optional<std::string> answer; // the queries' answers joined by ';', if the line asked any
    std::optional<ScpiError> error;    // the error that stopped the line, also queued
};

class CommandProcessor
{
  public:
    // File names are taken in the working directory.
    CommandProcessor();
    // File names are taken in the folder given.
    explicit CommandProcessor(std::shared_ptr<const SettingsFolder> folder);
    // The status (and its error queue) is shared with other processors: the
    // instrument's one status, whichever client's line changes it.
    CommandProcessor(std::shared_ptr<InstrumentStatus> status, std::shared_ptr<const SettingsFolder> folder);
    CommandProcessor(const CommandProcessor &) = delete;
    CommandProcessor &operator=(const CommandProcessor &) = delete;

    // Runs the units of the line in order until the first error, which is
    // queued; the units after it do not run.
    LineResult execute(std::string_view line);
    // Queues an error found before a line could be read (e.g. an overlong line).
    void report(const ScpiError &error) { status_->report(error); }
    ErrorQueue &errors() { return status_->errors(); }
    InstrumentStatus &status() { return *status_; }
    // The command table, in the order commands are looked up.
    const std::vector<Command> &commands() const { return commands_; }

  private:
    // The unit's command; *path turns into the path the next unit is below.
    const Command *find(const ProgramUnit &unit, std::vector<std::string> *path, ScpiError *error) const;
    const Command *findNodes(const std::vector<std::string> &nodes, bool common) const;
    Outcome run(const ProgramUnit &unit, const Command &command) const;

    // A processor of its own (a macro run) starts with a clear status and
    // enable masks of 0; the remote clients share one.
    std::shared_ptr<InstrumentStatus> status_;
    std::vector<Command> commands_;
};

} // namespace remote
