// A double-valued slide with its numeric display, or the numeric display
// alone (a numeric field). The widget shows and edits a value kept by its
// owner, which outlives it. It raises dragged() on every change while the
// thumb is dragged and committed() when the operator finishes an action:
// release after a drag, a keyboard step, or Enter in the display. Arrow keys
// step by the increment, Page Up and Page Down by ten increments. A typed
// text that is not taken as it stands raises typingAdjusted() with the text.
#pragma once

#include <QWidget>

#include "ui/numeric_value.h"

namespace ui
{

class NumericDisplay;

class NumericSlide : public QWidget
{
    Q_OBJECT
  public:
    enum class Shape { Horizontal, Vertical, FieldOnly };
    enum class DisplayPlace { Right, Below };

    NumericSlide(Shape shape, DisplayPlace place, NumericValue &value, int digits, QWidget *parent);

    // Shows the current numbers after they were changed from code.
    void refresh();
    // A blank display shows no number until the next refresh after it is unset.
    void setBlank(bool blank);

    void setOperable(bool operable);
    bool operable() const { return operable_; }
    int digits() const { return digits_; }

    // The track's length: the width of a horizontal slide's track, the height
    // of a vertical one's, the display's width for a numeric field.
    int trackLength() const { return trackLength_; }
    void setTrackLength(int length);

  signals:
    void dragged();
    void committed();
    void typingAdjusted(const QString &typed);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void layOut();
    void acceptTypedValue();
    void step(int steps);
    int displayWidth() const;
    QRect trackRect() const;
    QRect thumbRect() const;
    int pixelsAlong(QPoint position) const;

    Shape shape_;
    DisplayPlace place_;
    NumericValue &numbers_;
    int digits_;
    int trackLength_ = 0;
    bool operable_ = true;
    bool blank_ = false;
    NumericDisplay *display_;
    bool dragging_ = false;
    bool draggedSincePress_ = false;
    int pressPixels_ = 0;
    double pressValue_ = 0.0;
};

} // namespace ui
