// The settings file a command names: its quoted name read from the command's
// parameters and opened in the settings folder, or the error the command
// answers. MMEMory:LOAD and MMEMory:COMPare? read files so.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "remote/program_message.h"
#include "remote/scpi_error.h"
#include "remote/settings_folder.h"

namespace remote
{

struct NamedFile {
    std::string name;
    FolderFile file;
};

std::variant<NamedFile, ScpiError> openNamedFile(const SettingsFolder &folder,
                                                 const std::vector<Parameter> &parameters);

// Why the named file could not be reached: outside the folder, or the
// system's reason.
std::string whyNotReached(const std::string &name, int failure);

} // namespace remote
