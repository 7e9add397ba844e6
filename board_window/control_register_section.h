// The chip's 32-bit control register as it last latched a word: the word in
// hex and each bit by its meaning.
#pragma once

#include <QGroupBox>

#include <array>

#include "platform/board/register_bits.h"

class QLabel;

namespace board_window
{

class Lamp;

class ControlRegisterSection final : public QGroupBox
{
    Q_OBJECT
  public:
    explicit ControlRegisterSection(QWidget *parent = nullptr);

    void refresh();

  private:
    QWidget *bitRow(int bit);

    QLabel *word_;
    std::array<Lamp *, board::kRegisterBitCount> bits_{};
};

} // namespace board_window
