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
    GraphicControl(const ControlDefinition &definition, int panel, int id, QWidget *content);

  protected:
    int setLineColor(int color) override;
    int lineColor(int *color) const override;

  private:
    DiagramLine *line_ = nullptr;
};

} // namespace ui
