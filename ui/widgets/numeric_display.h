// The numeric display of a slide or numeric field: a line edit in a rounded
// box, white where the operator may type and grey where only the program
// writes, its text greyed when dimmed. It takes its monospace font when it is
// polished, so sizes worked out before then use the font of its panel.
#pragma once

#include <QLineEdit>

namespace ui
{

class NumericDisplay : public QLineEdit
{
    Q_OBJECT
  public:
    explicit NumericDisplay(QWidget *parent);

    // An operable display takes typing; the program alone writes the other.
    void setOperable(bool operable);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
