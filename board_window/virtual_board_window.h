// The "Virtual evaluation board" window: the virtual board as a person sees
// it, beside the program's panels. It is the board, not the program: it
// changes only the board (its plug, description and ADC inputs) and shows
// what the board's chips hold. With several virtual boards it shows the one
// the program opened last.
//
// It follows the board by polling: a 100 ms timer compares the board's change
// count with the one it last showed, so nothing is done per byte the program
// writes.
#pragma once

#include <QTimer>
#include <QWidget>

class QGridLayout;
class QLabel;

#include <cstdint>

namespace vboard
{
class VirtualBoard;
}

namespace board_window
{

class AdcInputsSection;
class ControlRegisterSection;
class CountersSection;
class DacChipGroup;
class PlugSection;

class VirtualBoardWindow final : public QWidget
{
    Q_OBJECT
  public:
    explicit VirtualBoardWindow(QWidget *parent = nullptr);

    // The timer that makes the window follow the board.
    QTimer *refreshTimer() { return &refreshTimer_; }

    // The size the window takes with its parts side by side.
    QSize wideSize() const;
    // Side by side (wide) or one above the other, to fit a narrow space;
    // the window scrolls when it is smaller than its parts.
    void arrange(bool wide);

  private:
    void followBoard();
    void refresh();

    PlugSection *plug_ = nullptr;
    AdcInputsSection *adcInputs_ = nullptr;
    CountersSection *counters_ = nullptr;
    DacChipGroup *dac0_ = nullptr;
    DacChipGroup *dac1_ = nullptr;
    ControlRegisterSection *register_ = nullptr;
    QWidget *parts_ = nullptr;
    QGridLayout *grid_ = nullptr;
    QLabel *caption_ = nullptr;
    QWidget *leftColumn_ = nullptr;
    QWidget *dacColumn_ = nullptr;
    QTimer refreshTimer_;
    const vboard::VirtualBoard *shownBoard_ = nullptr;
    uint64_t shownChange_ = 0;
};

} // namespace board_window
