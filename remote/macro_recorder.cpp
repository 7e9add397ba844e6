#include "remote/macro_recorder.h"

#include "remote/control_commands.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

bool changesValue(int event)
{
    return event == ui::EVENT_COMMIT || event == ui::EVENT_VAL_CHANGED ||
           event == ui::EVENT_MOUSE_WHEEL_SCROLL;
}

struct ControlRef {
    int panel;
    int control;
};

// The control whose command stands for a change made elsewhere: the fine
// slider moves the slider it zooms, and either clock button moves the
// output-clock selection.
ControlRef operatedControl(int panel, int control)
{
    if (FinePanel > 0 && panel == FinePanel && control == FineSlider)
        return {PANELMAIN, ZoomedControl};
    if (panel == PANELMAIN && (control == PANELMAIN_CLOCK0 || control == PANELMAIN_CLOCK1))
        return {PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL};
    return {panel, control};
}

} // namespace

bool MacroRecorder::start(const std::string &path)
{
    stop();
    file_.open(path, std::ios::out | std::ios::trunc);
    return file_.is_open();
}

void MacroRecorder::stop()
{
    if (file_.is_open())
        file_.close();
}

void MacroRecorder::record(int panel, int control, int event)
{
    if (!recording() || !changesValue(event))
        return;
    const ControlRef operated = operatedControl(panel, control);
    const std::string line = commandLineFor(operated.panel, operated.control);
    if (!line.empty())
        file_ << line << '\n' << std::flush;
}

} // namespace remote
