#include "ui/controls/numeric_control.h"

#include "ui/widgets/numeric_slide.h"

namespace ui
{
namespace
{

NumericSlide::Shape shapeOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::HorizontalSlide:
        return NumericSlide::Shape::Horizontal;
    case ControlKind::VerticalSlide:
        return NumericSlide::Shape::Vertical;
    default:
        return NumericSlide::Shape::FieldOnly;
    }
}

} // namespace

NumericControl::NumericControl(const ControlDefinition &definition, int panel, int id, QWidget *content)
    : Control(definition, panel, id),
      slide_(new NumericSlide(shapeOf(definition.kind),
                              definition.display == DisplayPlace::Below ? NumericSlide::DisplayPlace::Below
                                                                        : NumericSlide::DisplayPlace::Right,
                              NumericValue(definition.minimum, definition.maximum, definition.increment,
                                           definition.initial, definition.limited),
                              definition.digits, content))
{
    slide_->setOperable(operable());
    QObject::connect(slide_, &NumericSlide::dragged, this, [this] { raise(EVENT_VAL_CHANGED); });
    QObject::connect(slide_, &NumericSlide::committed, this, [this] { raise(EVENT_COMMIT); });
    attachBody(slide_, definition);
}

int NumericControl::setValue(int value)
{
    return setValue(static_cast<double>(value));
}

int NumericControl::setValue(double value)
{
    if (!slide_->numbers().set(value))
        return -1;
    slide_->refresh();
    return 0;
}

int NumericControl::value(double *value) const
{
    *value = slide_->numbers().value();
    return 0;
}

int NumericControl::setLimit(CtrlDoubleAttr attr, double value)
{
    NumericValue &numbers = slide_->numbers();
    bool accepted = false;
    switch (attr) {
    case ATTR_MAX_VALUE:
        accepted = numbers.setMaximum(value);
        break;
    case ATTR_MIN_VALUE:
        accepted = numbers.setMinimum(value);
        break;
    case ATTR_INCR_VALUE:
        accepted = numbers.setIncrement(value);
        break;
    }
    if (!accepted)
        return -1;
    slide_->refresh();
    return 0;
}

int NumericControl::limit(CtrlDoubleAttr attr, double *value) const
{
    const NumericValue &numbers = slide_->numbers();
    switch (attr) {
    case ATTR_MAX_VALUE:
        *value = numbers.maximum();
        return 0;
    case ATTR_MIN_VALUE:
        *value = numbers.minimum();
        return 0;
    case ATTR_INCR_VALUE:
        *value = numbers.increment();
        return 0;
    }
    return -1;
}

int NumericControl::bodyWidth() const
{
    return kind() == ControlKind::VerticalSlide ? slide_->width() : slide_->trackLength();
}

int NumericControl::bodyHeight() const
{
    return kind() == ControlKind::VerticalSlide ? slide_->trackLength() : slide_->height();
}

void NumericControl::setBodyWidth(int width)
{
    if (kind() != ControlKind::VerticalSlide)
        slide_->setTrackLength(width);
}

void NumericControl::setBodyHeight(int height)
{
    if (kind() == ControlKind::VerticalSlide)
        slide_->setTrackLength(height);
}

} // namespace ui
