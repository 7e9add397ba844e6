#include "ui/controls/control_factory.h"

#include "ui/controls/button_control.h"
#include "ui/controls/graphic_control.h"
#include "ui/controls/numeric_control.h"
#include "ui/controls/text_control.h"
#include "ui/controls/timer_control.h"

namespace ui
{

std::unique_ptr<Control> makeControl(const ControlDefinition &definition, int panel, int id)
{
    switch (definition.kind) {
    case ControlKind::HorizontalSlide:
    case ControlKind::VerticalSlide:
    case ControlKind::Numeric:
        return std::make_unique<NumericControl>(definition, panel, id);
    case ControlKind::BinarySwitch:
    case ControlKind::Led:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
    case ControlKind::ToggleButton:
    case ControlKind::PictureButton:
        return std::make_unique<ButtonControl>(definition, panel, id);
    case ControlKind::TextMessage:
    case ControlKind::String:
    case ControlKind::TextBox:
        return std::make_unique<TextControl>(definition, panel, id);
    case ControlKind::Canvas:
    case ControlKind::Picture:
    case ControlKind::Decoration:
    case ControlKind::Splitter:
        return std::make_unique<GraphicControl>(definition, panel, id);
    case ControlKind::Timer:
        return std::make_unique<TimerControl>(definition, panel, id);
    }
    return nullptr;
}

ControlDefinition runtimeDefinition(ControlKind kind, const std::string &label, int top, int left)
{
    ControlDefinition definition{.constant = "", .kind = kind, .label = label, .top = top, .left = left};
    switch (kind) {
    case ControlKind::HorizontalSlide:
        definition.labelPlace = LabelPlace::Top;
        definition.width = 200;
        definition.maximum = 10.0;
        definition.increment = 1.0;
        definition.display = DisplayPlace::Below;
        break;
    case ControlKind::VerticalSlide:
        definition.labelPlace = LabelPlace::Top;
        definition.height = 100;
        definition.maximum = 10.0;
        definition.increment = 1.0;
        break;
    case ControlKind::Numeric:
    case ControlKind::String:
    case ControlKind::TextBox:
    case ControlKind::BinarySwitch:
    case ControlKind::Led:
        definition.labelPlace = LabelPlace::Top;
        break;
    case ControlKind::TextMessage:
        definition.text = label;
        break;
    default:
        break;
    }
    return definition;
}

} // namespace ui
