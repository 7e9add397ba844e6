// A line of the block diagram, drawn along the longer side of the widget
// in a settable colour. It takes no input.
#pragma once

#include <QColor>
#include <QWidget>

namespace ui
{

class DiagramLine : public QWidget
{
    Q_OBJECT
  public:
    DiagramLine(const QColor &color, QWidget *parent);

    QColor color() const { return color_; }
    void setColor(const QColor &color);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor color_;
};

} // namespace ui
