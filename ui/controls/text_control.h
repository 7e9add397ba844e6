// Text messages, strings and text boxes: a text value.
#pragma once

#include "ui/controls/control.h"

class QWidget;

namespace ui
{

class TextControl : public Control
{
  public:
    TextControl(const ControlDefinition &definition, int panel, int id, QWidget *content);

    int setValue(const std::string &value) override;
    int value(std::string *value) const override;
    // A text message's label is its text.
    std::string labelText() const override;
    void setLabelText(const std::string &text) override;

  private:
    QWidget *text_;
};

} // namespace ui
