#include "ui/controls/control.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "ui/callback_registry.h"
#include "ui/context_menu.h"
#include "ui/panel_style.h"
#include "ui/redraw_batch.h"

namespace ui
{
namespace
{

constexpr int kWheelNotch = 120; // angle delta of one wheel notch
constexpr int kLabelGap = 3;
constexpr int kLabelOverhang = 36; // how far a top label may reach past its control

bool takesInput(ControlKind kind)
{
    switch (kind) {
    case ControlKind::HorizontalSlide:
    case ControlKind::VerticalSlide:
    case ControlKind::Numeric:
    case ControlKind::BinarySwitch:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
    case ControlKind::ToggleButton:
    case ControlKind::PictureButton:
    case ControlKind::String:
        return true;
    default:
        return false;
    }
}

} // namespace

Control::Control(const ControlDefinition &definition, int panel, int id)
    : definition_(definition), panel_(panel), id_(id), kind_(definition.kind),
      operable_(takesInput(definition.kind) && !definition.indicator), constantName_(definition.constant),
      callbackName_(definition.callback), label_(definition.label), visible_(definition.visible)
{
}

void Control::build(QWidget *content)
{
    if (body_)
        return;
    if (QWidget *body = makeBody(content))
        attachBody(body);
}

void Control::attachBody(QWidget *body)
{
    body_ = body;
    body_->move(definition_.left, definition_.top);
    if (definition_.width > 0)
        setBodyWidth(definition_.width);
    if (definition_.height > 0)
        setBodyHeight(definition_.height);
    showTooltip();
    if (definition_.labelPlace != LabelPlace::None) {
        labelWidget_ = new QLabel(QString::fromStdString(label_), body_->parentWidget());
        styleControlLabel(labelWidget_);
        labelWidget_->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeLabel();
    }
    watchEvents(body_);
    showVisibility();
    if (dimmed_)
        showDimming();
}

void Control::watchEvents(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void Control::placeLabel()
{
    if (!labelWidget_ || !body_)
        return;
    const QRect body = body_->geometry();
    // A label over a narrow control wraps rather than reach far beside it.
    const int widest = body.width() + kLabelOverhang;
    const LabelPlace place = definition_.labelPlace;
    labelWidget_->setWordWrap(false);
    labelWidget_->adjustSize();
    if (place == LabelPlace::Top && labelWidget_->width() > widest) {
        labelWidget_->setWordWrap(true);
        labelWidget_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        labelWidget_->resize(widest, labelWidget_->heightForWidth(widest));
    }
    const QSize size = labelWidget_->size();
    QPoint at;
    switch (place) {
    case LabelPlace::Top:
        at = QPoint(body.left() + (body.width() - size.width()) / 2, body.top() - size.height() - kLabelGap);
        break;
    case LabelPlace::Left:
        at = QPoint(body.left() - size.width() - kLabelGap, body.top() + (body.height() - size.height()) / 2);
        break;
    case LabelPlace::Right:
        at = QPoint(body.right() + 1 + kLabelGap, body.top() + (body.height() - size.height()) / 2);
        break;
    case LabelPlace::Bottom:
        at = QPoint(body.left() + (body.width() - size.width()) / 2, body.bottom() + 1 + kLabelGap);
        break;
    case LabelPlace::None:
        return;
    }
    labelWidget_->move(at);
}

std::string Control::labelText() const
{
    return label_;
}

void Control::setLabelText(const std::string &text)
{
    label_ = text;
    showLabel();
}

// The label's text and place, redrawn once for a run of changes.
void Control::showLabel()
{
    if (!labelWidget_)
        return;
    redrawOnce(labelWidget_, [this] {
        labelWidget_->setText(QString::fromStdString(label_));
        placeLabel();
    });
}

void Control::setTooltipDetails(const std::string &details)
{
    tooltipDetails_ = details;
    if (body_)
        showTooltip();
}

void Control::showTooltip()
{
    std::string tip = definition_.tooltip;
    if (!tip.empty() && !tooltipDetails_.empty())
        tip += '\n';
    body_->setToolTip(QString::fromStdString(tip + tooltipDetails_));
}

void Control::setCallback(CtrlCallback callback)
{
    callback_ = callback;
    if (!callback)
        callbackName_.clear();
}

int Control::setValue(int)
{
    return -1;
}
int Control::setValue(double)
{
    return -1;
}
int Control::setValue(const std::string &)
{
    return -1;
}
int Control::value(int *) const
{
    return -1;
}
int Control::value(double *) const
{
    return -1;
}
int Control::value(std::string *) const
{
    return -1;
}
int Control::setLimit(CtrlDoubleAttr, double)
{
    return -1;
}
int Control::limit(CtrlDoubleAttr, double *) const
{
    return -1;
}
int Control::setLineColor(int)
{
    return -1;
}
int Control::lineColor(int *) const
{
    return -1;
}

int Control::bodyWidth() const
{
    return body_->width();
}
int Control::bodyHeight() const
{
    return body_->height();
}
void Control::setBodyWidth(int width)
{
    body_->resize(width, body_->height());
}
void Control::setBodyHeight(int height)
{
    body_->resize(body_->width(), height);
}

int Control::setAttribute(CtrlAttr attr, int value)
{
    if (attr == ATTR_LINE_COLOR)
        return setLineColor(value);
    if (!drawn())
        return -1;
    if (attr == ATTR_VISIBLE) {
        visible_ = value != 0;
        if (body_)
            showVisibility();
        return 0;
    }
    if (attr == ATTR_DIMMED) {
        dimmed_ = value != 0;
        if (body_)
            showDimming();
        return 0;
    }
    if (!body_)
        return -1;
    // Geometry set as it stands moves nothing, and the label stays placed.
    if (int current = 0; attribute(attr, &current) == 0 && current == value)
        return 0;
    switch (attr) {
    case ATTR_WIDTH:
        if (value < 0)
            return -1;
        setBodyWidth(value);
        break;
    case ATTR_HEIGHT:
        if (value < 0)
            return -1;
        setBodyHeight(value);
        break;
    case ATTR_TOP:
        body_->move(body_->x(), value);
        break;
    case ATTR_LEFT:
        body_->move(value, body_->y());
        break;
    default:
        return -1;
    }
    showLabel();
    return 0;
}

int Control::attribute(CtrlAttr attr, int *value) const
{
    if (attr == ATTR_LINE_COLOR)
        return lineColor(value);
    if (!drawn())
        return -1;
    if (attr == ATTR_VISIBLE) {
        *value = visible_ ? 1 : 0;
        return 0;
    }
    if (attr == ATTR_DIMMED) {
        *value = dimmed_ ? 1 : 0;
        return 0;
    }
    if (!body_)
        return -1;
    switch (attr) {
    case ATTR_WIDTH:
        *value = bodyWidth();
        return 0;
    case ATTR_HEIGHT:
        *value = bodyHeight();
        return 0;
    case ATTR_TOP:
        *value = body_->y();
        return 0;
    case ATTR_LEFT:
        *value = body_->x();
        return 0;
    default:
        return -1;
    }
}

void Control::showVisibility()
{
    body_->setVisible(visible_);
    if (labelWidget_)
        labelWidget_->setVisible(visible_);
}

void Control::showDimming()
{
    body_->setEnabled(!dimmed_);
    if (labelWidget_)
        labelWidget_->setEnabled(!dimmed_);
}

void Control::retire()
{
    retired_ = true;
}

void Control::deliver(int event, int data1)
{
    const CtrlCallback callback = callback_ ? callback_ : findCtrlCallback(callbackName_);
    if (callback)
        callback(panel_, id_, event, nullptr, data1, 0);
    if (event != EVENT_TIMER_TICK)
        notifyControlEvent(panel_, id_, event);
}

void Control::raise(int event, int data1)
{
    if (retired_)
        return;
    deliver(event, data1);
    if (event != EVENT_TIMER_TICK)
        notifyOperatorAction(panel_, id_, event);
}

template <typename Value> int Control::operateWith(Value value)
{
    if (!acceptsOperation())
        return kOperationRefused;
    if (const int result = setValue(value); result < 0)
        return result;
    deliver(EVENT_COMMIT, 0);
    return 0;
}

int Control::operate(int value)
{
    return operateWith(value);
}

int Control::operate(double value)
{
    return operateWith(value);
}

double Control::defaultValue() const
{
    switch (kind_) {
    case ControlKind::HorizontalSlide:
    case ControlKind::VerticalSlide:
    case ControlKind::Numeric:
        return definition_.initial;
    default:
        return definition_.initialState;
    }
}

bool Control::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!operable_ || retired_ || !widget || !widget->isEnabled())
        return false;
    if (event->type() == QEvent::Wheel) {
        wheelAngle_ += static_cast<QWheelEvent *>(event)->angleDelta().y();
        while (wheelAngle_ >= kWheelNotch) {
            wheelAngle_ -= kWheelNotch;
            raise(EVENT_MOUSE_WHEEL_SCROLL, MOUSE_WHEEL_SCROLL_UP);
        }
        while (wheelAngle_ <= -kWheelNotch) {
            wheelAngle_ += kWheelNotch;
            raise(EVENT_MOUSE_WHEEL_SCROLL, MOUSE_WHEEL_SCROLL_DOWN);
        }
        return true;
    }
    if (event->type() == QEvent::ContextMenu)
        return openContextMenu(panel_, id_, static_cast<QContextMenuEvent *>(event)->globalPos(),
                               qobject_cast<QWidget *>(watched));
    // Qt gives a double click to the deepest widget under the mouse and hands
    // it to the parents when ignored; all of them are watched, so only the
    // deepest one raises it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() == Qt::LeftButton && !widget->childAt(click->position().toPoint()))
            raise(EVENT_LEFT_DOUBLE_CLICK);
    }
    return false;
}

} // namespace ui
