// The "Note" window: a line of text written, time-stamped, into the readings
// log and marked on the Monitors window's plot.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace monitors
{

class NoteWindow : public QWidget
{
    Q_OBJECT

  public:
    explicit NoteWindow(QWidget *parent = nullptr);

    // Writes the text typed; it is cleared once written, kept with the refusal otherwise.
    void write();

    QLineEdit *textField() const { return text_; }
    QLabel *outcomeLabel() const { return outcome_; }

  private:
    QLineEdit *text_ = nullptr;
    QLabel *outcome_ = nullptr;
};

} // namespace monitors
