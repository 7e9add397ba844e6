// A button drawn as a picture with its caption under it. When dimmed it is
// drawn greyed.
#pragma once

#include <QAbstractButton>
#include <QSvgRenderer>

namespace ui
{

class PictureButton : public QAbstractButton
{
    Q_OBJECT
  public:
    PictureButton(const QString &picture, const QString &caption, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QSvgRenderer renderer_;
};

} // namespace ui
