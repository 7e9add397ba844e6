// A picture drawn from an SVG file, scaled to the widget keeping its shape.
#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace ui
{

class SvgPicture : public QWidget
{
    Q_OBJECT
  public:
    SvgPicture(const QString &picture, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QSvgRenderer renderer_;
};

} // namespace ui
