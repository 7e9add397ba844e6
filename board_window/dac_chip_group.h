// One of the board's two 8-channel DAC chips: whether it has received its
// set-up words since power-on, and the code each of its outputs holds.
#pragma once

#include <QGroupBox>

#include <vector>

class QLabel;
class QProgressBar;

namespace board_window
{

class Lamp;

class DacChipGroup final : public QGroupBox
{
    Q_OBJECT
  public:
    DacChipGroup(int chip, QWidget *parent = nullptr);

    void refresh();

  private:
    struct ChannelRow {
        int channel;
        QLabel *code;
        QProgressBar *bar;
    };

    void addChannelRow(int output);

    int chip_;
    Lamp *setUpLamp_;
    QLabel *setUpText_;
    std::vector<ChannelRow> rows_;
};

} // namespace board_window
