// A frame grouping controls: a rounded, lightly shaded panel with a border.
#pragma once

#include <QWidget>

namespace ui
{

class DecorationFrame : public QWidget
{
    Q_OBJECT
  public:
    explicit DecorationFrame(QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
