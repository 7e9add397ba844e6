// Controls that are buttons: command and picture buttons, and the
// two-state controls (binary switch, LED, check box, toggle button), whose
// value is 0 or 1. A click by the operator raises a commit.
#pragma once

#include <QString>

#include "ui/controls/control.h"

class QAbstractButton;
class QWidget;

namespace ui
{

class ButtonControl : public Control
{
  public:
    ButtonControl(const ControlDefinition &definition, int panel, int id);

    int setValue(int value) override;
    int value(int *value) const override;
    std::string labelText() const override;
    void setLabelText(const std::string &text) override;

  protected:
    QWidget *makeBody(QWidget *content) override;

  private:
    bool captionIsLabel() const;

    bool twoState_;
    bool on_;
    QString caption_;
    QAbstractButton *button_ = nullptr;
};

} // namespace ui
