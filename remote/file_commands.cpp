#include "remote/file_commands.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include "remote/named_file.h"
#include "remote/parameter_values.h"
#include "src/app/settings_file.h"
#include "src/app/undo_recording.h"

namespace remote
{
namespace
{

// A file is written through no symbolic link.
std::string whyNotWritten(const std::string &name, int failure)
{
    if (failure == ELOOP)
        return "cannot write " + name + " through a symbolic link";
    if (failure == EXDEV)
        return whyNotReached(name, failure);
    return "cannot write " + name + ": " + std::strerror(failure);
}

Outcome storeSettings(const SettingsFolder &folder, const std::vector<Parameter> &parameters)
{
    const auto name = quotedText(parameters);
    if (const auto *error = std::get_if<ScpiError>(&name))
        return Outcome::failed(*error);
    const std::string &text = std::get<std::string>(name);
    const FolderPlace place = folder.placeForWriting(text);
    const int failure =
        place.folder.valid() ? SaveSettingsInFolder(place.folder.get(), place.name) : place.failure;
    if (failure)
        return Outcome::failed(fileNameError(whyNotWritten(text, failure)));
    return Outcome::done();
}

Outcome loadSettings(const SettingsFolder &folder, const std::vector<Parameter> &parameters)
{
    const auto opened = openNamedFile(folder, parameters);
    if (const auto *error = std::get_if<ScpiError>(&opened))
        return Outcome::failed(*error);
    const NamedFile &named = std::get<NamedFile>(opened);
    int notRestored = 0;
    undo::recordCompound("Load " + named.name,
                         [&] { notRestored = RestoreSettingsFrom(named.file.fd.get()); });
    if (notRestored < 0)
        return Outcome::failed(fileNameNotFound(named.name + " is not a settings file"));
    if (notRestored > 0)
        return Outcome::failed(executionError(std::to_string(notRestored) + " of " +
                                              std::to_string(kSettingsLineCount) + " settings not restored"));
    return Outcome::done();
}

std::string catalogAnswer(const std::vector<CatalogEntry> &files, uint64_t bytesFree)
{
    uint64_t used = 0;
    std::string listing;
    for (const CatalogEntry &file : files) {
        used += file.size;
        listing += ",\"" + file.name + ",," + std::to_string(file.size) + "\"";
    }
    return std::to_string(used) + "," + std::to_string(bytesFree) + listing;
}

Outcome catalog(const SettingsFolder &folder, const std::vector<Parameter> &)
{
    return Outcome::answered(catalogAnswer(folder.settingsFiles(), folder.bytesFree()));
}

} // namespace

constexpr const char *kFileName = "a name in the settings folder, quoted";

std::vector<Command> makeFileCommands(std::shared_ptr<const SettingsFolder> folder)
{
    return {
        described({HeaderPattern("MMEMory:STORe"),
                   [folder](const auto &p) { return storeSettings(*folder, p); },
                   {}},
                  kFileName),
        described(
            {HeaderPattern("MMEMory:LOAD"), [folder](const auto &p) { return loadSettings(*folder, p); }, {}},
            kFileName),
        described(
            {HeaderPattern("MMEMory:CATalog"), {}, [folder](const auto &p) { return catalog(*folder, p); }},
            "answers bytes used, bytes free, then each settings file's name and size", "bytes"),
    };
}

} // namespace remote
