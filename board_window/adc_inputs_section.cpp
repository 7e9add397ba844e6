#include "board_window/adc_inputs_section.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>
#include <utility>

#include "board_window/die_temperature.h"
#include "board_window/focus_only_input.h"
#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr int kDutyCycle1Channel = 1;
constexpr int kDutyCycle2Channel = 2;
constexpr double kAdcFullScaleVolts = 4.09575;
constexpr int kVoltDecimals = 4;
constexpr double kVoltStep = 0.01;
constexpr int kTemperatureDecimals = 2;
constexpr double kTemperatureStep = 0.25;
constexpr double kSameVolts = 1e-9;

bool sameVolts(double a, double b)
{
    return std::abs(a - b) <= kSameVolts;
}

// Shows a value the board already holds, so without sending it back.
void showQuietly(QDoubleSpinBox *box, double value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

} // namespace

AdcInputsSection::AdcInputsSection(QWidget *parent)
    : QGroupBox(tr("ADC inputs"), parent), temperature_(new QDoubleSpinBox(this)),
      temperatureVolts_(new QLabel(this)), dutyCycle1_(nullptr), dutyCycle2_(nullptr)
{
    temperature_->setObjectName("temperatureInput");
    changeOnlyWithFocus(temperature_);
    temperature_->setDecimals(kTemperatureDecimals);
    temperature_->setRange(kLowestTemperature, kHighestTemperature);
    temperature_->setSingleStep(kTemperatureStep);
    temperature_->setSuffix(QString::fromUtf8(" °C"));
    temperature_->setToolTip(
        tr("Sets ADC channel 3 so that the program shows this die temperature; the ADC's "
           "0 to 4.096 V span covers %1 to %2 °C")
            .arg(kLowestTemperature)
            .arg(kHighestTemperature));
    temperatureVolts_->setObjectName("temperatureVolts");
    temperatureVolts_->setForegroundRole(QPalette::PlaceholderText);
    connect(temperature_, &QDoubleSpinBox::valueChanged, this, [this](double degrees) {
        vboard::boardInUse().setAdcInput(kTemperatureChannel, adcVoltsForTemperature(degrees));
        showTemperatureVolts();
    });

    dutyCycle1_ = addVoltageInput(kDutyCycle1Channel, "dutyCycle1Input");
    dutyCycle2_ = addVoltageInput(kDutyCycle2Channel, "dutyCycle2Input");

    auto *form = new QFormLayout(this);
    form->addRow(tr("Die temperature"), temperature_);
    form->addRow(QString(), temperatureVolts_);
    form->addRow(tr("Duty-cycle monitor 1"), dutyCycle1_);
    form->addRow(tr("Duty-cycle monitor 2"), dutyCycle2_);
}

QDoubleSpinBox *AdcInputsSection::addVoltageInput(int channel, const QString &objectName)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(objectName);
    changeOnlyWithFocus(box);
    box->setDecimals(kVoltDecimals);
    box->setRange(0.0, kAdcFullScaleVolts);
    box->setSingleStep(kVoltStep);
    box->setSuffix(" V");
    box->setToolTip(tr("ADC channel %1 (the program shows it negated)").arg(channel));
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [channel](double volts) { vboard::boardInUse().setAdcInput(channel, volts); });
    return box;
}

void AdcInputsSection::refresh()
{
    const vboard::VirtualBoard &board = vboard::boardInUse();
    const double temperatureVolts = board.adcInput(kTemperatureChannel);
    if (!sameVolts(adcVoltsForTemperature(temperature_->value()), temperatureVolts))
        showQuietly(temperature_, temperatureForAdcVolts(temperatureVolts));
    const std::pair<QDoubleSpinBox *, int> monitors[] = {{dutyCycle1_, kDutyCycle1Channel},
                                                         {dutyCycle2_, kDutyCycle2Channel}};
    for (const auto &[box, channel] : monitors)
        if (!sameVolts(box->value(), board.adcInput(channel)))
            showQuietly(box, board.adcInput(channel));
    showTemperatureVolts();
}

void AdcInputsSection::showTemperatureVolts()
{
    temperatureVolts_->setText(
        tr("channel 3 at %1 V")
            .arg(vboard::boardInUse().adcInput(kTemperatureChannel), 0, 'f', kVoltDecimals));
}

} // namespace board_window
