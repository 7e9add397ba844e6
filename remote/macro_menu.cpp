#include "remote/macro_menu.h"

#include <fstream>
#include <string>

#include "remote/macro_player.h"
#include "remote/macro_recorder.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

constexpr const char *kMacroTitle = "Macro";

MacroRecorder &recorder()
{
    static MacroRecorder instance;
    return instance;
}

} // namespace

void installMacroMenu()
{
    ui::registerMenuCallback("RecordMacro", RecordMacro);
    ui::registerMenuCallback("StopRecording", StopRecording);
    ui::registerMenuCallback("RunMacro", RunMacro);
    ui::setOperatorActionObserver(
        [](int panel, int control, int event) { recorder().record(panel, control, event); });
}

void removeMacroMenu()
{
    ui::setOperatorActionObserver({});
    recorder().stop();
}

void RecordMacro(int, int, void *, int)
{
    std::string path;
    if (ui::fileSelectPopup("", "*.*", "Record the changes to:", ui::FileSelectMode::Save, &path) != 1)
        return;
    if (!recorder().start(path))
        ui::messagePopup(kMacroTitle, "Unable to write " + path);
}

void StopRecording(int, int, void *, int)
{
    recorder().stop();
}

void RunMacro(int, int, void *, int)
{
    std::string path;
    if (ui::fileSelectPopup("", "*.*", "Choose a macro to run", ui::FileSelectMode::Load, &path) != 1)
        return;
    std::ifstream file(path);
    if (!file) {
        ui::messagePopup(kMacroTitle, "Unable to read " + path);
        return;
    }
    CommandProcessor processor;
    if (const auto stop = runMacro(file, processor))
        ui::messagePopup(kMacroTitle, "Macro stopped at line " + std::to_string(stop->line) + ": " +
                                          formatError(stop->error));
}

} // namespace remote
