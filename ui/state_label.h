// The state text at the right end of a status strip. It gives way to the
// message at the strip's left: where both do not fit, the state is drawn
// shortened with "…" (its whole text stays in text()), never the message.
#pragma once

#include <QLabel>

namespace ui
{

class StateLabel : public QLabel
{
  public:
    explicit StateLabel(QWidget *parent);

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
