// MMEMory:COMPare? "<file>": the keys of the settings whose values differ
// between the panel and a settings file in the settings folder, read without
// touching the panel or the board. The name is resolved as MMEMory:LOAD
// resolves it (see settings_folder.h).
#pragma once

#include <memory>
#include <vector>

#include "remote/command.h"
#include "remote/settings_folder.h"

namespace remote
{

// The answer is one quoted string of the differing keys in the file's order,
// joined by commas ("TAP1,INV2"); "" when the file holds what the panel shows.
std::vector<Command> makeCompareCommands(std::shared_ptr<const SettingsFolder> folder);

} // namespace remote
