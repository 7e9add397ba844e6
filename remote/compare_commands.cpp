#include "remote/compare_commands.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include "remote/parameter_values.h"
#include "src/app/settings_comparison.h"
#include "src/app/settings_file.h"

namespace remote
{
namespace
{

std::string whyNotRead(const std::string &name, int failure)
{
    if (failure == EXDEV)
        return name + " is outside the settings folder";
    return name + ": " + std::strerror(failure);
}

std::string keysAnswer(const std::vector<SettingsDifference> &differences)
{
    std::string keys;
    for (const SettingsDifference &difference : differences)
        keys += (keys.empty() ? "" : ",") + difference.key;
    return "\"" + keys + "\"";
}

Outcome compareWithPanel(const SettingsFolder &folder, const std::vector<Parameter> &parameters)
{
    const auto name = quotedText(parameters);
    if (const auto *error = std::get_if<ScpiError>(&name))
        return Outcome::failed(*error);
    const std::string &text = std::get<std::string>(name);
    const FolderFile file = folder.openForReading(text);
    if (!file.fd.valid())
        return Outcome::failed(fileNameNotFound(whyNotRead(text, file.failure)));
    const auto entries = ReadSettingsEntriesFrom(file.fd.get());
    if (!entries)
        return Outcome::failed(fileNameNotFound(text + " is not a settings file"));
    return Outcome::answered(keysAnswer(compareSettings(PanelSettingsEntries(), *entries)));
}

} // namespace

std::vector<Command> makeCompareCommands(std::shared_ptr<const SettingsFolder> folder)
{
    Command compare{HeaderPattern("MMEMory:COMPare"), {}, [folder](const auto &p) {
                        return compareWithPanel(*folder, p);
                    }};
    compare.queryTakesText = true;
    compare.range =
        "a name in the settings folder, quoted; answers the differing keys, quoted, joined by commas";
    return {compare};
}

} // namespace remote
