// One control of a panel: its id, constant name, callback and label, the
// widget that draws it, and the events it raises. Subclasses add the value
// of their kind; the defaults here refuse what a kind does not hold.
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
    // The widget that draws the control; nullptr for a timer.
    QWidget *widget() const { return body_; }
    QLabel *labelWidget() const { return labelWidget_; }

    const std::string &constantName() const { return constantName_; }
    void setConstantName(const std::string &name) { constantName_ = name; }
    virtual std::string labelText() const;
    virtual void setLabelText(const std::string &text);
    void setCallback(CtrlCallback callback);

    virtual int setValue(int value);
    virtual int setValue(double value);
    virtual int setValue(const std::string &value);
    virtual int value(int *value) const;
    virtual int value(double *value) const;
    virtual int value(std::string *value) const;

    virtual int setLimit(CtrlDoubleAttr attr, double value);
    virtual int limit(CtrlDoubleAttr attr, double *value) const;

    // Visible, dimmed, line colour and geometry; the z-plane order belongs
    // to the panel.
    int setAttribute(CtrlAttr attr, int value);
    int attribute(CtrlAttr attr, int *value) const;

    // After this the control raises no event (its panel is being discarded).
    virtual void retire();

  protected:
    // Takes the widget that draws the control, placed on the panel at the
    // definition's position, and wires its label, tooltip and events.
    void attachBody(QWidget *body, const ControlDefinition &definition);
    void raise(int event, int data1 = 0);

    virtual int bodyWidth() const;
    virtual int bodyHeight() const;
    virtual void setBodyWidth(int width);
    virtual void setBodyHeight(int height);
    virtual int setLineColor(int color);
    virtual int lineColor(int *color) const;

  private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchEvents(QWidget *widget);
    void placeLabel();
    void setVisible(bool visible);
    void setDimmed(bool dimmed);

    int panel_;
    int id_;
    ControlKind kind_;
    bool operable_;
    std::string constantName_;
    std::string callbackName_;
    CtrlCallback callback_ = nullptr;
    QWidget *body_ = nullptr;
    std::string label_;             // kept when it is not drawn
    QLabel *labelWidget_ = nullptr; // the drawn label, if any
    LabelPlace labelPlace_;
    bool dimmed_ = false;
    int wheelAngle_ = 0;
    bool retired_ = false;
};

} // namespace ui
