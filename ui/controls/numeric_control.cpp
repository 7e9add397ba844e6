#include "ui/controls/numeric_control.h"

#include "ui/redraw_batch.h"
#include "ui/typed_value.h"
#include "ui/widgets/numeric_slide.h"

#include <limits>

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

NumericControl::NumericControl(const ControlDefinition &definition, int panel, int id)
    : Control(definition, panel, id), numbers_(definition.minimum, definition.maximum, definition.increment,
                                               definition.initial, definition.limited)
{
}

QWidget *NumericControl::makeBody(QWidget *content)
{
    const auto place = definition().display == DisplayPlace::Below ? NumericSlide::DisplayPlace::Below
                                                                   : NumericSlide::DisplayPlace::Right;
    slide_ = new NumericSlide(shapeOf(kind()), place, numbers_, definition().digits, content);
    slide_->setOperable(operable());
    slide_->setBlank(blank_);
    QObject::connect(slide_, &NumericSlide::dragged, this, [this] { raise(EVENT_VAL_CHANGED); });
    QObject::connect(slide_, &NumericSlide::committed, this, [this] { raise(EVENT_COMMIT); });
    QObject::connect(slide_, &NumericSlide::typingAdjusted, this, [this](const QString &typed) {
        // Said before the typed value is applied, so that what the apply says follows it.
        if (const auto words =
                typedValueFeedback(labelText(), typed, numbers_, definition().digits, rangeName()))
            showPanelMessage(panel(), *words);
    });
    return slide_;
}

void NumericControl::showNumbers()
{
    if (slide_)
        redrawOnce(this, [this] { slide_->setBlank(blank_); });
}

int NumericControl::setValue(int value)
{
    return setValue(static_cast<double>(value));
}

int NumericControl::setValue(double value)
{
    const double shown = numbers_.value();
    if (!numbers_.set(value))
        return -1;
    if (!blank_ && numbers_.value() == shown)
        return 0;
    blank_ = false;
    showNumbers();
    return 0;
}

int NumericControl::setValue(const std::string &value)
{
    if (!value.empty())
        return -1;
    blank_ = true;
    showNumbers();
    return 0;
}

int NumericControl::value(double *value) const
{
    *value = blank_ ? std::numeric_limits<double>::quiet_NaN() : numbers_.value();
    return 0;
}

int NumericControl::setLimit(CtrlDoubleAttr attr, double value)
{
    const NumericValue before = numbers_;
    bool accepted = false;
    switch (attr) {
    case ATTR_MAX_VALUE:
        accepted = numbers_.setMaximum(value);
        break;
    case ATTR_MIN_VALUE:
        accepted = numbers_.setMinimum(value);
        break;
    case ATTR_INCR_VALUE:
        accepted = numbers_.setIncrement(value);
        break;
    case ATTR_DFLT_VALUE:
        break;
    }
    if (!accepted)
        return -1;
    if (numbers_.minimum() != before.minimum() || numbers_.maximum() != before.maximum() ||
        numbers_.increment() != before.increment() || numbers_.value() != before.value())
        showNumbers();
    return 0;
}

int NumericControl::limit(CtrlDoubleAttr attr, double *value) const
{
    switch (attr) {
    case ATTR_MAX_VALUE:
        *value = numbers_.maximum();
        return 0;
    case ATTR_MIN_VALUE:
        *value = numbers_.minimum();
        return 0;
    case ATTR_INCR_VALUE:
        *value = numbers_.increment();
        return 0;
    case ATTR_DFLT_VALUE:
        break;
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
