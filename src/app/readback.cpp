#include "src/app/readback.h"

#include <array>
#include <memory>

#include "src/app/fixed_point_text.h"
#include "src/app/output_clock.h"
#include "src/app/panel_values.h"
#include "src/app/readback_results.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kEighths = 8;

// Switches shown as words.
struct Word {
    int source; // on the main panel
    int target; // string on the raw-data panel
    const char *whenOne;
    const char *whenZero;
};
constexpr std::array<Word, 6> kWords{{
    {PANELMAIN_SKEW_P_O, RAW_STRING, "OFF", "ON"}, // "Tap Threshold" reads the switch inverted
    {PANELMAIN_RING_INV1, RAW_STRING_2, "ON", "OFF"},
    {PANELMAIN_RING_INV2, RAW_STRING_3, "ON", "OFF"},
    {PANELMAIN_RING_INV3, RAW_STRING_4, "ON", "OFF"},
    {PANELMAIN_RING_INV4, RAW_STRING_5, "ON", "OFF"},
    {PANELMAIN_DLYADJ_POLARITY, RAW_STRING_6, "OPPOSITE", "PARALLEL"},
}};

bool boardAlive()
{
    return intValueOf(PANELMAIN, PANELMAIN_USB_ALIVE) == 1;
}

// Shows a reading, or nothing when it is no measurement: a conversion
// without a board, or over a link that failed, reads the idle line.
void showReading(int panel, int control, double value, bool measured)
{
    if (measured)
        ui::setCtrlVal(panel, control, value);
    else
        ui::setCtrlVal(panel, control, std::string());
}

// A duty-cycle monitor is shown negated; a reading of 0 is shown as 0, not -0.
double dutyCycleShown(double reading)
{
    return reading == 0.0 ? 0.0 : -reading;
}

void showSettings()
{
    for (const sliders::Slider &slider : sliders::kSliders) {
        const double value = doubleValueOf(PANELMAIN, slider.control);
        if (slider.rawCopy == sliders::RawCopy::TapRemainder)
            ui::setCtrlVal(RAW, slider.rawControl, tapRemainder(value));
        else if (slider.rawCopy == sliders::RawCopy::Value)
            ui::setCtrlVal(RAW, slider.rawControl, value);
    }
    for (const Word &word : kWords) {
        const int value = intValueOf(PANELMAIN, word.source);
        if (value == 1 || value == 0)
            ui::setCtrlVal(RAW, word.target, std::string(value == 1 ? word.whenOne : word.whenZero));
    }
    ui::setCtrlVal(RAW, RAW_STRING_7, outputClockText());
}

} // namespace

double dieTemperature(double channel3Value)
{
    return (-125.0 * channel3Value - 274.75) / -10.0;
}

std::string temperatureText(double channel3Value)
{
    return fixedPointText(dieTemperature(channel3Value), 2) + " degC";
}

double tapRemainder(double t)
{
    for (int m = 1; m <= kEighths; ++m) {
        if (t > static_cast<double>(m - 1) / kEighths && t <= static_cast<double>(m) / kEighths)
            return 17.6 * t - 2.2 * m;
    }
    return -2.2 - t;
}

namespace
{

struct Conversions {
    double dutyCycle1 = 0.0;
    double dutyCycle2 = 0.0;
    double temperatureReading = 0.0;
    bool measured = true; // every conversion ran on an open link and succeeded
};

bool conversionsUnderWay = false;
unsigned long readbacksStarted = 0;

void showConversions(unsigned long sequence, const Conversions &c)
{
    // The readings are measurements only when all three conversions ran on
    // an open link and succeeded, whatever the LED shows by the time they are
    // back, and while the board is known connected.
    const bool measured = c.measured && boardAlive();
    if (RawDataShown == 1) {
        showReading(RAW, RAW_ADC1, c.dutyCycle1, measured);
        showReading(RAW, RAW_ADC2, c.dutyCycle2, measured);
    }
    showReading(PANELMAIN, PANELMAIN_ADC1, c.dutyCycle1, measured);
    showReading(PANELMAIN, PANELMAIN_ADC2, c.dutyCycle2, measured);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEMP,
                   measured ? temperatureText(c.temperatureReading) : std::string("X.XX degC"));
    publishReadbackResult(sequence, doubleValueOf(PANELMAIN, PANELMAIN_ADC1),
                          doubleValueOf(PANELMAIN, PANELMAIN_ADC2), dieTemperature(c.temperatureReading),
                          measured);
    if (RawDataShown != 1)
        return;
    showReading(RAW, RAW_ADC3, -c.temperatureReading, measured);
    showSettings();
}

} // namespace

void showNoReadings()
{
    for (const int control : {PANELMAIN_ADC1, PANELMAIN_ADC2})
        showReading(PANELMAIN, control, 0.0, false);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEMP, std::string("X.XX degC"));
    if (RawDataShown != 1)
        return;
    for (const int control : {RAW_ADC1, RAW_ADC2, RAW_ADC3})
        showReading(RAW, control, 0.0, false);
}

// The three conversions go to the link thread; their readings are shown when
// the last one is back. A tick that comes while they are under way is let go.
int CB_ReadADC(int, int, int event, void *, int, int)
{
    if (event == ui::EVENT_TIMER_TICK)
        startReadback();
    return 0;
}

void startReadback()
{
    if (conversionsUnderWay)
        return;
    conversionsUnderWay = true;
    const unsigned long sequence = ++readbacksStarted;
    auto conversions = std::make_shared<Conversions>();
    adc_read(1, [conversions](const AdcReading &reading) {
        conversions->dutyCycle1 = dutyCycleShown(reading.value);
        conversions->measured = conversions->measured && reading.measured;
    });
    adc_read(2, [conversions](const AdcReading &reading) {
        conversions->dutyCycle2 = dutyCycleShown(reading.value);
        conversions->measured = conversions->measured && reading.measured;
    });
    adc_read(3, [conversions, sequence](const AdcReading &reading) {
        conversions->temperatureReading = reading.value;
        conversions->measured = conversions->measured && reading.measured;
        conversionsUnderWay = false;
        showConversions(sequence, *conversions);
    });
}

bool readbackUnderWay()
{
    return conversionsUnderWay;
}

unsigned long lastReadbackStarted()
{
    return readbacksStarted;
}

void resetReadback()
{
    conversionsUnderWay = false;
    readbacksStarted = 0;
}
