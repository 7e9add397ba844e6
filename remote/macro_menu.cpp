#include "remote/macro_menu.h"

#include <fstream>
#include <string>

#include "remote/macro_player.h"
#include "remote/macro_recorder.h"
#include "ui/file_types.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

constexpr const char *kMacroTitle = "Macro";
constexpr const char *kRecordingNote = "macro recording";
// Both macro dialogs offer macros first, and a macro saved without an
// extension receives this one.
constexpr const char *kMacroFileTypes = "Macros (*.scpi);;All files (*)";

std::string lines(int count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// While a macro is recorded the status strip names its file, "Stop
// Recording" can be chosen and "Record Macro..." cannot.
void showRecording(int menuBar, int panel, const std::string &note)
{
    ui::setPanelStatusNote(panel, kRecordingNote, note);
    ui::setMenuItemDimmed(menuBar, MENUBAR_MENU1_2_STOP_RECORDING, note.empty());
    ui::setMenuItemDimmed(menuBar, MENUBAR_MENU1_2_RECORD_MACRO, !note.empty());
}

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

void RecordMacro(int menuBar, int, void *, int panel)
{
    std::string path;
    if (ui::fileSelectPopup("", kMacroFileTypes, "Record the changes to:", ui::FileSelectMode::Save, &path) !=
        1)
        return;
    if (!recorder().start(path)) {
        ui::messagePopup(kMacroTitle, "Unable to write " + path);
        return;
    }
    showRecording(menuBar, panel, "Recording a macro to " + ui::fileName(path));
}

void StopRecording(int menuBar, int, void *, int panel)
{
    if (!recorder().recording())
        return;
    recorder().stop();
    showRecording(menuBar, panel, "");
    ui::showPanelMessage(panel, "Stopped recording the macro");
}

void RunMacro(int, int, void *, int panel)
{
    std::string path;
    if (ui::fileSelectPopup("", kMacroFileTypes, "Choose a macro to run", ui::FileSelectMode::Load, &path) !=
        1)
        return;
    std::ifstream file(path);
    if (!file) {
        ui::messagePopup(kMacroTitle, "Unable to read " + path);
        return;
    }
    CommandProcessor processor;
    const MacroRun run = runMacro(file, processor);
    ui::showPanelMessage(panel, "Ran " + lines(run.linesRun) + " of the macro " + ui::fileName(path));
    if (run.stop)
        ui::messagePopup(kMacroTitle, "Macro stopped at line " + std::to_string(run.stop->line) + ": " +
                                          formatError(run.stop->error));
}

} // namespace remote
