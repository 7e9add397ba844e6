/*
 * Turns a command's quoted parameter into an open file of the settings folder, or into the error
 * to answer.
 */
#include "remote/named_file.h"

#include <cerrno>
#include <cstring>

#include "remote/parameter_values.h"

namespace remote
{

std::string whyNotReached(const std::string &name, int failure)
{
    // The system's own text for EXDEV speaks of a cross-device link, which would mislead a client
    // here.
    if (failure == EXDEV)
        return name + " is outside the settings folder";
    return name + ": " + std::strerror(failure);
}

std::variant<NamedFile, ScpiError> openNamedFile(const SettingsFolder &folder,
                                                 const std::vector<Parameter> &parameters)
{
    auto name = quotedText(parameters);
    if (const auto *error = std::get_if<ScpiError>(&name))
        return *error;
    std::string &text = std::get<std::string>(name);
    FolderFile file = folder.openForReading(text);
    if (!file.fd.valid())
        return fileNameNotFound(whyNotReached(text, file.failure));
    // The name is moved out only now, because the failure branch above still needs it.
    return NamedFile{std::move(text), std::move(file)};
}

} // namespace remote
