// A small round indicator: lit or dark.
#pragma once

#include <QColor>
#include <QWidget>

namespace board_window
{

class Lamp final : public QWidget
{
    Q_OBJECT
  public:
    explicit Lamp(QColor litColour, QWidget *parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor litColour_;
    bool on_ = false;
};

} // namespace board_window
