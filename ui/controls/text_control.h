// Text messages, strings and text boxes: a text value.
#pragma once

#include <QString>

#include "ui/controls/control.h"

class QWidget;

namespace ui
{

class TextControl : public Control
{
  public:
    TextControl(const ControlDefinition &definition, int panel, int id);

    int setValue(const std::string &value) override;
    int value(std::string *value) const override;
    // A text message's label is its text.
    std::string labelText() const override;
    void setLabelText(const std::string &text) override;

  protected:
    QWidget *makeBody(QWidget *content) override;

  private:
    void showText();

    QString text_;
    bool textSet_ = false; // set from code since the definition
    QWidget *view_ = nullptr;
};

} // namespace ui
