#include "src/app/fine_adjust.h"

#include <string>

#include "src/app/fine_geometry.h"
#include "src/app/navigation.h"
#include "src/app/slider_apply.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "ui/toolkit.h"

namespace
{

finegeometry::Size sizeOfPanel(int panel)
{
    finegeometry::Size size{};
    ui::getPanelAttribute(panel, ui::ATTR_PANEL_HEIGHT, &size.height);
    ui::getPanelAttribute(panel, ui::ATTR_PANEL_WIDTH, &size.width);
    return size;
}

// Sets both limits in the order the current ones accept: a minimum above the
// current maximum needs the new maximum first.
void setRange(int panel, int control, const finegeometry::Range &range)
{
    double currentMaximum = 0.0;
    ui::getCtrlAttribute(panel, control, ui::ATTR_MAX_VALUE, &currentMaximum);
    if (range.minimum <= currentMaximum) {
        ui::setCtrlAttribute(panel, control, ui::ATTR_MIN_VALUE, range.minimum);
        ui::setCtrlAttribute(panel, control, ui::ATTR_MAX_VALUE, range.maximum);
    } else {
        ui::setCtrlAttribute(panel, control, ui::ATTR_MAX_VALUE, range.maximum);
        ui::setCtrlAttribute(panel, control, ui::ATTR_MIN_VALUE, range.minimum);
    }
}

// The fine slider takes the zoomed slider's value within its eighth of the
// range, and its increment and constant name.
void copySlider(int panel, int control)
{
    double value = 0.0;
    finegeometry::Range zoomed{};
    double increment = 0.0;
    std::string constantName;
    ui::getCtrlVal(panel, control, &value);
    ui::getCtrlAttribute(panel, control, ui::ATTR_MIN_VALUE, &zoomed.minimum);
    ui::getCtrlAttribute(panel, control, ui::ATTR_MAX_VALUE, &zoomed.maximum);
    ui::getCtrlAttribute(panel, control, ui::ATTR_INCR_VALUE, &increment);
    ui::getCtrlAttribute(panel, control, ui::ATTR_CONSTANT_NAME, &constantName);
    // The range comes first so that the value is not clamped to the new
    // slider's default range.
    setRange(FinePanel, FineSlider, finegeometry::sliderRange(value, zoomed));
    ui::setCtrlVal(FinePanel, FineSlider, value);
    ui::setCtrlAttribute(FinePanel, FineSlider, ui::ATTR_INCR_VALUE, increment);
    ui::setCtrlCallback(FinePanel, FineSlider, zoom);
    ui::setCtrlAttribute(FinePanel, FineSlider, ui::ATTR_CONSTANT_NAME, constantName);
    ui::setCtrlAttribute(FinePanel, FineSlider, ui::ATTR_RANGE_NAME, std::string("the zoomed range"));
}

} // namespace

void openFinePanel(int panel, int control)
{
    std::string label;
    ui::getCtrlAttribute(panel, control, ui::ATTR_LABEL_TEXT, &label);
    const finegeometry::Size size = finegeometry::panelSize(sizeOfPanel(panel));
    FinePanel = ui::newPanel(panel, label, ui::kAutoCenter, ui::kAutoCenter, size.height, size.width);
    if (FinePanel < 0) {
        // Without a fine panel the main panel must stay usable.
        FinePanel = 0;
        return;
    }
    ui::displayPanel(FinePanel);

    const finegeometry::Size actual = sizeOfPanel(FinePanel);
    const finegeometry::Position slider = finegeometry::sliderPosition(actual);
    FineSlider = ui::newCtrl(FinePanel, ui::ControlKind::HorizontalSlide, label, slider.top, slider.left);
    ui::setCtrlAttribute(FinePanel, FineSlider, ui::ATTR_WIDTH, finegeometry::sliderWidth(actual));
    copySlider(panel, control);

    const finegeometry::Position close = finegeometry::closeButtonPosition(actual);
    FineCloseButton = ui::newCtrl(FinePanel, ui::ControlKind::CommandButton, "CLOSE", close.top, close.left);
    ui::setCtrlCallback(FinePanel, FineCloseButton, quitpanel);
    ui::setPanelAttribute(FinePanel, ui::ATTR_PANEL_CLOSE_CTRL, FineCloseButton);

    ZoomedControl = control;
    ui::setPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, 1);
}

int zoom(int panel, int control, int event, void * /*callbackData*/, int /*eventData1*/, int /*eventData2*/)
{
    if (event != ui::EVENT_COMMIT && event != ui::EVENT_VAL_CHANGED)
        return 0;
    // Only the fine slider carries a value for the zoomed slider; the main
    // panel's "zoom" toggle button changes nothing.
    if (FinePanel == 0 || panel != FinePanel || control != FineSlider)
        return 0;
    double value = 0.0;
    ui::getCtrlVal(panel, control, &value);
    ui::setCtrlVal(PANELMAIN, ZoomedControl, value);
    applySlider(PANELMAIN, ZoomedControl);
    if (event == ui::EVENT_COMMIT)
        undo::recordChange(PANELMAIN, ZoomedControl);
    return 0;
}
