// Control operations of the toolkit: creating controls at run time, values,
// attributes and callbacks.
#include "ui/controls/control_factory.h"
#include "ui/panel.h"
#include "ui/panel_registry.h"
#include "ui/toolkit.h"

namespace ui
{
namespace
{

Control *findControl(int panel, int control)
{
    const Panel *owner = findPanel(panel);
    return owner ? owner->control(control) : nullptr;
}

// Runs an operation on the control, or gives -1 when it does not exist.
template <typename Operation> int onControl(int panel, int control, Operation operation)
{
    Control *found = findControl(panel, control);
    return found ? operation(*found) : -1;
}

// A control's position and size are its widget's: asking for them builds
// the widgets of its panel.
bool isGeometry(CtrlAttr attr)
{
    return attr == ATTR_WIDTH || attr == ATTR_HEIGHT || attr == ATTR_TOP || attr == ATTR_LEFT;
}

void buildForGeometry(int panel, CtrlAttr attr)
{
    if (Panel *owner = findPanel(panel); owner && isGeometry(attr))
        owner->build();
}

} // namespace

int newCtrl(int panel, ControlKind kind, const std::string &label, int top, int left)
{
    Panel *owner = findPanel(panel);
    if (!owner)
        return -1;
    return owner->addControl(runtimeDefinition(kind, label, top, left));
}

int setCtrlVal(int panel, int control, int value)
{
    return onControl(panel, control, [value](Control &c) { return c.setValue(value); });
}

int setCtrlVal(int panel, int control, double value)
{
    return onControl(panel, control, [value](Control &c) { return c.setValue(value); });
}

int setCtrlVal(int panel, int control, const std::string &value)
{
    return onControl(panel, control, [&value](Control &c) { return c.setValue(value); });
}

int getCtrlVal(int panel, int control, int *value)
{
    return onControl(panel, control, [value](Control &c) { return c.value(value); });
}

int getCtrlVal(int panel, int control, double *value)
{
    return onControl(panel, control, [value](Control &c) { return c.value(value); });
}

int getCtrlVal(int panel, int control, std::string *value)
{
    return onControl(panel, control, [value](Control &c) { return c.value(value); });
}

int setCtrlAttribute(int panel, int control, CtrlAttr attr, int value)
{
    if (attr == ATTR_ZPLANE_POSITION) {
        Panel *owner = findPanel(panel);
        return owner ? owner->setZPlanePosition(control, value) : -1;
    }
    buildForGeometry(panel, attr);
    return onControl(panel, control, [attr, value](Control &c) { return c.setAttribute(attr, value); });
}

int getCtrlAttribute(int panel, int control, CtrlAttr attr, int *value)
{
    if (attr == ATTR_ZPLANE_POSITION) {
        const Panel *owner = findPanel(panel);
        return owner ? owner->zPlanePosition(control, value) : -1;
    }
    buildForGeometry(panel, attr);
    return onControl(panel, control, [attr, value](Control &c) { return c.attribute(attr, value); });
}

int setCtrlAttribute(int panel, int control, CtrlDoubleAttr attr, double value)
{
    if (attr == ATTR_DFLT_VALUE)
        return -1;
    return onControl(panel, control, [attr, value](Control &c) { return c.setLimit(attr, value); });
}

int getCtrlAttribute(int panel, int control, CtrlDoubleAttr attr, double *value)
{
    if (attr == ATTR_DFLT_VALUE)
        return onControl(panel, control, [value](Control &c) {
            *value = c.defaultValue();
            return 0;
        });
    return onControl(panel, control, [attr, value](Control &c) { return c.limit(attr, value); });
}

int setCtrlAttribute(int panel, int control, CtrlTextAttr attr, const std::string &value)
{
    return onControl(panel, control, [attr, &value](Control &c) {
        switch (attr) {
        case ATTR_CONSTANT_NAME:
            c.setConstantName(value);
            break;
        case ATTR_TOOLTIP_DETAILS:
            c.setTooltipDetails(value);
            break;
        case ATTR_RANGE_NAME:
            c.setRangeName(value);
            break;
        case ATTR_LABEL_TEXT:
            c.setLabelText(value);
            break;
        }
        return 0;
    });
}

int getCtrlAttribute(int panel, int control, CtrlTextAttr attr, std::string *value)
{
    return onControl(panel, control, [attr, value](Control &c) {
        switch (attr) {
        case ATTR_CONSTANT_NAME:
            *value = c.constantName();
            break;
        case ATTR_TOOLTIP_DETAILS:
            *value = c.tooltipDetails();
            break;
        case ATTR_RANGE_NAME:
            *value = c.rangeName();
            break;
        case ATTR_LABEL_TEXT:
            *value = c.labelText();
            break;
        }
        return 0;
    });
}

template <typename Value> int operate(int panel, int control, Value value)
{
    int dimmed = 0;
    if (getPanelAttribute(panel, ATTR_PANEL_DIMMED, &dimmed) < 0)
        return -1;
    if (dimmed)
        return onControl(panel, control, [](Control &) { return kOperationRefused; });
    return onControl(panel, control, [value](Control &c) { return c.operate(value); });
}

int operateCtrl(int panel, int control, int value)
{
    return operate(panel, control, value);
}

int operateCtrl(int panel, int control, double value)
{
    return operate(panel, control, value);
}

int setCtrlCallback(int panel, int control, CtrlCallback fn)
{
    return onControl(panel, control, [fn](Control &c) {
        c.setCallback(fn);
        return 0;
    });
}

} // namespace ui
