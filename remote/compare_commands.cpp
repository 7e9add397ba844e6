/*
 * Answers which settings of a file differ from the panel. The handler opens the named file, reads
 * its entries through the descriptor, compares them with the panel's current entries and joins the
 * differing keys; a failure at either file step becomes the outcome's error.
 */
#include "remote/compare_commands.h"

#include <variant>

#include "remote/named_file.h"
#include "src/app/settings_comparison.h"
#include "src/app/settings_file.h"

namespace remote
{
namespace
{

// Differences in TAP1 and INV2 give "TAP1,INV2", quotes included; no differences give just the two
// quotes.
std::string keysAnswer(const std::vector<SettingsDifference> &differences)
{
    std::string keys;
    for (const SettingsDifference &difference : differences)
        keys += (keys.empty() ? "" : ",") + difference.key;
    return "\"" + keys + "\"";
}

Outcome compareWithPanel(const SettingsFolder &folder, const std::vector<Parameter> &parameters)
{
    const auto opened = openNamedFile(folder, parameters);
    if (const auto *error = std::get_if<ScpiError>(&opened))
        return Outcome::failed(*error);
    // A reference into the variant, so opened must stay in scope while the descriptor is read.
    const NamedFile &named = std::get<NamedFile>(opened);
    const auto entries = ReadSettingsEntriesFrom(named.file.fd.get());
    if (!entries)
        return Outcome::failed(fileNameNotFound(named.name + " is not a settings file"));
    return Outcome::answered(keysAnswer(compareSettings(PanelSettingsEntries(), *entries)));
}

} // namespace

std::vector<Command> makeCompareCommands(std::shared_ptr<const SettingsFolder> folder)
{
    // The empty set handler makes this a query only. The lambda holds its own share of the folder,
    // which keeps it alive as long as the command.
    Command compare{HeaderPattern("MMEMory:COMPare"), {}, [folder](const auto &p) {
                        return compareWithPanel(*folder, p);
                    }};
    compare.queryTakesText = true;
    compare.range =
        "a name in the settings folder, quoted; answers the differing keys, quoted, joined by commas";
    return {compare};
}

} // namespace remote
