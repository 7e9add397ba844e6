#include "src/app/callback_table.h"

#include "src/app/arrival_poll.h"
#include "src/app/board_menu.h"
#include "src/app/control_menu.h"
#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/edit_menu.h"
#include "src/app/fine_adjust.h"
#include "src/app/navigation.h"
#include "src/app/program_ending.h"
#include "src/app/readback.h"
#include "src/app/settings_file.h"
#include "src/app/undo_recording.h"
#include "src/app/watchdog.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

namespace
{

// The operator's moves of one control reach the board as whole applies, and
// a queued one is replaced by the next when the link falls behind.
template <ui::CtrlCallback callback>
int applyingControl(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    const ControlApply apply(panel << 16 | control);
    return callback(panel, control, event, callbackData, eventData1, eventData2);
}

// A setting's change that has ended becomes an undo step: a commit (a
// click, a drag's release, a value typed, an operator's action) or a notch of
// the wheel; the values a drag passes through do not.
template <ui::CtrlCallback callback>
int journalled(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    const int result = callback(panel, control, event, callbackData, eventData1, eventData2);
    if (event == ui::EVENT_COMMIT)
        undo::recordChange(panel, control);
    else if (event == ui::EVENT_MOUSE_WHEEL_SCROLL)
        undo::recordChange(panel, control, undo::Change::WheelNotch);
    return result;
}

} // namespace

void registerProgramCallbacks()
{
    const struct {
        const char *name;
        ui::CtrlCallback fn;
    } controls[] = {
        {"CB_DAC", journalled<applyingControl<CB_DAC>>},
        {"CB_AmpReg", journalled<applyingControl<CB_AmpReg>>},
        {"zoom", zoom},
        {"CBTimer", CBTimer},
        {"CBArrivalPoll", CBArrivalPoll},
        {"CB_ReadADC", CB_ReadADC},
        {"QuitAll", QuitAll},
        {"quitpanel", quitpanel},
        {"quitrawdata", quitrawdata},
        {"CB_Debug", CB_Debug},
        {"clk_auto_tune", journalled<clk_auto_tune>},
    };
    for (const auto &c : controls)
        ui::registerCtrlCallback(c.name, c.fn);

    const struct {
        const char *name;
        ui::MenuCallback fn;
    } menus[] = {
        {"FileOpen", FileOpen},
        {"FileSaveAs", FileSaveAs},
        {"rawdatacallback", rawdatacallback},
        {"open_AmpReg_panel", open_AmpReg_panel},
        {"open_help_panel", open_help_panel},
        {"open_io_panel", open_io_panel},
        {"list_boards", list_boards},
        {"EditUndo", EditUndo},
        {"EditRedo", EditRedo},
        {"EditResetAll", EditResetAll},
    };
    for (const auto &m : menus)
        ui::registerMenuCallback(m.name, m.fn);
    ui::setContextMenuProvider(controlMenuEntries);
}
