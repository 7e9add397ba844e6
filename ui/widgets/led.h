// A round lamp, lit when checked. An indicator: it takes no input.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace ui
{

class Led : public QAbstractButton
{
    Q_OBJECT
  public:
    Led(const QColor &litColor, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor litColor_;
};

} // namespace ui
