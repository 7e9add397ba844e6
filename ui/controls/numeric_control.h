// Slides and numeric fields: a double within a minimum and a maximum.
#pragma once

#include "ui/controls/control.h"
#include "ui/numeric_value.h"

class QWidget;

namespace ui
{

class NumericSlide;

class NumericControl : public Control
{
  public:
    NumericControl(const ControlDefinition &definition, int panel, int id);

    int setValue(int value) override;
    int setValue(double value) override;
    // Empty text blanks the display: no number is shown, and the value reads
    // as NaN, until a number is set.
    int setValue(const std::string &value) override;
    int value(double *value) const override;
    int setLimit(CtrlDoubleAttr attr, double value) override;
    int limit(CtrlDoubleAttr attr, double *value) const override;

  protected:
    QWidget *makeBody(QWidget *content) override;
    // The width of a horizontal slide (the height of a vertical one) is the
    // length of its track.
    int bodyWidth() const override;
    int bodyHeight() const override;
    void setBodyWidth(int width) override;
    void setBodyHeight(int height) override;

  private:
    void showNumbers();

    NumericValue numbers_;
    NumericSlide *slide_ = nullptr;
    bool blank_ = false;
};

} // namespace ui
