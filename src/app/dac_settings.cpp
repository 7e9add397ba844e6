#include "src/app/dac_settings.h"

#include "src/app/fine_adjust.h"
#include "src/app/slider_apply.h"
#include "ui/toolkit.h"

namespace
{

// A notch of the wheel is one increment up or down; other wheel actions
// move nothing but still apply.
int stepsOfWheel(int action)
{
    if (action == ui::MOUSE_WHEEL_SCROLL_UP)
        return 1;
    if (action == ui::MOUSE_WHEEL_SCROLL_DOWN)
        return -1;
    return 0;
}

} // namespace

int CB_DAC(int panel, int control, int event, void * /*callbackData*/, int eventData1, int /*eventData2*/)
{
    switch (event) {
    case ui::EVENT_COMMIT:
    case ui::EVENT_VAL_CHANGED:
        applySlider(panel, control);
        break;
    case ui::EVENT_LEFT_DOUBLE_CLICK:
        openFinePanel(panel, control);
        break;
    case ui::EVENT_MOUSE_WHEEL_SCROLL:
        stepSlider(panel, control, stepsOfWheel(eventData1));
        break;
    default:
        break;
    }
    return 0;
}
