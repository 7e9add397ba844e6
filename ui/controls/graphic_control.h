// Drawing elements without behaviour: canvases and pictures, decorations,
// and the lines of the block diagram (splitters), which have a line colour.
#pragma once

#include "ui/controls/control.h"

class QWidget;

namespace ui
{

class DiagramLine;

class GraphicControl : public Control
{
  public:
    GraphicControl(const ControlDefinition &definition, int panel, int id);

  protected:
    QWidget *makeBody(QWidget *content) override;
    int setLineColor(int color) override;
    int lineColor(int *color) const override;

  private:
    int lineColor_; // 0xRRGGBB, splitters
    DiagramLine *line_ = nullptr;
};

} // namespace ui
