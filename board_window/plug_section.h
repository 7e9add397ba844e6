// The board's USB plug: whether it is plugged in, and the description its
// FTDI chip reports, which can be changed only while it is unplugged.
#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;

namespace board_window
{

class Lamp;

class PlugSection final : public QGroupBox
{
    Q_OBJECT
  public:
    explicit PlugSection(QWidget *parent = nullptr);

    void refresh();

  private:
    void togglePlug();
    void describeAs(const QString &description);

    Lamp *lamp_;
    QLabel *state_;
    QPushButton *plugButton_;
    QComboBox *description_;
    QLabel *serialNumber_;
};

} // namespace board_window
