// What the board has counted on its bus in this run (a new plug-in keeps the
// counts): DAC words, register loads, ADC conversions and refused
// frames.
#pragma once

#include <QGroupBox>

#include <cstdint>
#include <vector>

#include "platform/virtual_board/virtual_board.h"

class QLabel;

namespace board_window
{

class CountersSection final : public QGroupBox
{
    Q_OBJECT
  public:
    explicit CountersSection(QWidget *parent = nullptr);

    void refresh();

  private:
    struct Counter {
        QLabel *value;
        uint64_t vboard::Counters::*field;
    };

    std::vector<Counter> counters_;
};

} // namespace board_window
