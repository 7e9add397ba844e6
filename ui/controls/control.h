// One control of a panel: its id, constant name, callback and label, the
// values and attributes it holds, and, once built, the widget that draws it
// and the events it raises. The control keeps its values and attributes
// itself, so a panel that is never shown needs no widgets; the widget shows
// them once built. Subclasses add the value of their kind; the defaults here
// refuse what a kind does not hold.
#pragma once

#include <QObject>
#include <string>

#include "ui/panels/panel_definition.h"
#include "ui/toolkit.h"

class QLabel;
class QWidget;

namespace ui
{

class Control : public QObject
{
  public:
    Control(const ControlDefinition &definition, int panel, int id);

    int id() const { return id_; }
    int panel() const { return panel_; }
    ControlKind kind() const { return kind_; }
    bool operable() const { return operable_; }

    // Builds the widget that draws the control, with its label, on the
    // panel's content, showing the control as it stands. Once only.
    void build(QWidget *content);
    // The widget that draws the control; nullptr until built, and always for
    // a timer.
    QWidget *widget() const { return body_; }
    QLabel *labelWidget() const { return labelWidget_; }

    const std::string &constantName() const { return constantName_; }
    void setConstantName(const std::string &name) { constantName_ = name; }
    virtual std::string labelText() const;
    virtual void setLabelText(const std::string &text);
    void setCallback(CtrlCallback callback);
    // Lines shown under the control's own tooltip (alone when it has none).
    const std::string &tooltipDetails() const { return tooltipDetails_; }
    void setTooltipDetails(const std::string &details);
    // The words that name the control's range when a typed value is clamped
    // to it; empty when the limit alone is named.
    const std::string &rangeName() const { return rangeName_; }
    void setRangeName(const std::string &name) { rangeName_ = name; }

    virtual int setValue(int value);
    virtual int setValue(double value);
    virtual int setValue(const std::string &value);
    virtual int value(int *value) const;
    virtual int value(double *value) const;
    virtual int value(std::string *value) const;

    // The operator's action from code: sets the value and raises a commit,
    // or gives kOperationRefused when the operator could not act on it now.
    int operate(int value);
    int operate(double value);
    // The value the control has when loaded.
    double defaultValue() const;

    virtual int setLimit(CtrlDoubleAttr attr, double value);
    virtual int limit(CtrlDoubleAttr attr, double *value) const;

    // Visible, dimmed, line colour and geometry; the z-plane order belongs
    // to the panel. Geometry is the widget's: it needs the control built.
    int setAttribute(CtrlAttr attr, int value);
    int attribute(CtrlAttr attr, int *value) const;

    // After this the control raises no event (its panel is being discarded).
    virtual void retire();

  protected:
    const ControlDefinition &definition() const { return definition_; }
    // Makes the widget of the control's kind on the content, showing the
    // control's value; nullptr for a control that is not drawn.
    virtual QWidget *makeBody(QWidget *content) = 0;
    // Raises an event of the person's, then tells the operator-action observer.
    void raise(int event, int data1 = 0);

    virtual int bodyWidth() const;
    virtual int bodyHeight() const;
    virtual void setBodyWidth(int width);
    virtual void setBodyHeight(int height);
    virtual int setLineColor(int color);
    virtual int lineColor(int *color) const;

  private:
    bool drawn() const { return kind_ != ControlKind::Timer; }
    bool acceptsOperation() const { return operable_ && !retired_ && visible_ && !dimmed_; }
    template <typename Value> int operateWith(Value value);
    void deliver(int event, int data1);
    void attachBody(QWidget *body);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchEvents(QWidget *widget);
    void placeLabel();
    void showLabel();
    void showVisibility();
    void showDimming();
    void showTooltip();

    ControlDefinition definition_;
    int panel_;
    int id_;
    ControlKind kind_;
    bool operable_;
    std::string constantName_;
    std::string callbackName_;
    CtrlCallback callback_ = nullptr;
    std::string label_;
    std::string tooltipDetails_;
    std::string rangeName_;
    bool visible_;
    bool dimmed_ = false;
    QWidget *body_ = nullptr;
    QLabel *labelWidget_ = nullptr; // the drawn label, if any
    int wheelAngle_ = 0;
    bool retired_ = false;
};

} // namespace ui
