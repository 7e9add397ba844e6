// The analogue inputs of the board's ADC that the program reads: the die
// temperature (channel 3) and the two duty-cycle monitors (channels 1 and 2).
#pragma once

#include <QGroupBox>

class QDoubleSpinBox;
class QLabel;

namespace board_window
{

class AdcInputsSection final : public QGroupBox
{
    Q_OBJECT
  public:
    explicit AdcInputsSection(QWidget *parent = nullptr);

    void refresh();

  private:
    QDoubleSpinBox *addVoltageInput(int channel, const QString &objectName);
    void showTemperatureVolts();

    QDoubleSpinBox *temperature_;
    QLabel *temperatureVolts_;
    QDoubleSpinBox *dutyCycle1_;
    QDoubleSpinBox *dutyCycle2_;
};

} // namespace board_window
