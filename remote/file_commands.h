// The commands on settings files: MMEMory:STORe, MMEMory:LOAD and
// MMEMory:CATalog?. Names are taken in one settings folder and may not
// leave it (see settings_folder.h).
#pragma once

#include <memory>
#include <vector>

#include "remote/command.h"
#include "remote/settings_folder.h"

namespace remote
{

// MMEMory:CATalog? answers in the form bench instruments use:
// <bytes used>,<bytes free>{,"<name>,,<size>"}, the bytes used being the
// sum of the sizes listed.
std::vector<Command> makeFileCommands(std::shared_ptr<const SettingsFolder> folder);

} // namespace remote
