#include "src/app/readback.h"

#include <array>
#include <memory>

#include "src/app/fixed_point_text.h"
#include "src/app/panel_values.h"
#include "src/app/readback_results.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kEighths = 8;

struct Copy {
    int source; // on the main panel
    int target; // on the raw-data panel
};

// Tap values shown as their remainders.
constexpr std::array<Copy, 4> kTapRemainders{{
    {PANELMAIN_NUM_TUNE1, RAW_NUM_TUNE1},
    {PANELMAIN_NUM_TUNE2, RAW_NUM_TUNE2},
    {PANELMAIN_NUM_TUNE3, RAW_NUM_TUNE3},
    {PANELMAIN_NUM_TUNE4, RAW_NUM_TUNE4},
}};

// Slider values shown unchanged.
constexpr std::array<Copy, 8> kValueCopies{{
    {PANELMAIN_NUM_AMPLADJ, RAW_TX_AMPLADJ},
    {PANELMAIN_NUM_VDDSHD, RAW_NUM_TUNE2_8},
    {PANELMAIN_NUM_XADJ, RAW_TX_XADJ},
    {PANELMAIN_NUM_VDDSHC, RAW_NUM_TUNE2_6},
    {PANELMAIN_NUM_CLKAMPL, RAW_TX_CLKAMPL},
    {PANELMAIN_NUM_PHADJ, RAW_TX_PHADJ},
    {PANELMAIN_NUM_SKEW, RAW_TX_SKEW},
    {PANELMAIN_NUM_DLYADJ, RAW_TX_DLYADJ},
}};

// Switches shown as words.
struct Word {
    int source; // on the main panel
    int target; // string on the raw-data panel
    const char *whenOne;
    const char *whenZero;
};
constexpr std::array<Word, 7> kWords{{
    {PANELMAIN_SKEW_P_O, RAW_STRING, "OFF", "ON"}, // "Tap Threshold" reads the switch inverted
    {PANELMAIN_RING_INV1, RAW_STRING_2, "ON", "OFF"},
    {PANELMAIN_RING_INV2, RAW_STRING_3, "ON", "OFF"},
    {PANELMAIN_RING_INV3, RAW_STRING_4, "ON", "OFF"},
    {PANELMAIN_RING_INV4, RAW_STRING_5, "ON", "OFF"},
    {PANELMAIN_DLYADJ_POLARITY, RAW_STRING_6, "OPPOSITE", "PARALLEL"},
    {PANELMAIN_clock0_LED, RAW_STRING_7, "CLOCK 0", "CLOCK 1"}, // the LED lit means clock 0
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
    for (const Copy &tap : kTapRemainders)
        ui::setCtrlVal(RAW, tap.target, tapRemainder(doubleValueOf(PANELMAIN, tap.source)));
    for (const Copy &copy : kValueCopies)
        ui::setCtrlVal(RAW, copy.target, doubleValueOf(PANELMAIN, copy.source));
    for (const Word &word : kWords) {
        const int value = intValueOf(PANELMAIN, word.source);
        if (value == 1 || value == 0)
            ui::setCtrlVal(RAW, word.target, std::string(value == 1 ? word.whenOne : word.whenZero));
    }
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
};

bool conversionsUnderWay = false;

void showConversions(const Conversions &c)
{
    // The readings are measurements only when the board was connected and
    // all three conversions' transfers succeeded: a failed one turns the USB
    // LED off before this runs.
    const bool measured = boardAlive();
    if (RawDataShown == 1) {
        showReading(RAW, RAW_ADC1, c.dutyCycle1, measured);
        showReading(RAW, RAW_ADC2, c.dutyCycle2, measured);
    }
    showReading(PANELMAIN, PANELMAIN_ADC1, c.dutyCycle1, measured);
    showReading(PANELMAIN, PANELMAIN_ADC2, c.dutyCycle2, measured);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEMP,
                   measured ? temperatureText(c.temperatureReading) : std::string("X.XX degC"));
    publishReadbackResult(doubleValueOf(PANELMAIN, PANELMAIN_ADC1), doubleValueOf(PANELMAIN, PANELMAIN_ADC2),
                          dieTemperature(c.temperatureReading), measured);
    if (RawDataShown != 1)
        return;
    showReading(RAW, RAW_ADC3, -c.temperatureReading, measured);
    showSettings();
}

} // namespace

// The three conversions go to the link thread; their readings are shown when
// the last one is back. A tick that comes while they are under way is let go.
int CB_ReadADC(int, int, int event, void *, int, int)
{
    if (event != ui::EVENT_TIMER_TICK || conversionsUnderWay)
        return 0;
    conversionsUnderWay = true;
    auto conversions = std::make_shared<Conversions>();
    adc_read(1, [conversions](int, double value) { conversions->dutyCycle1 = dutyCycleShown(value); });
    adc_read(2, [conversions](int, double value) { conversions->dutyCycle2 = dutyCycleShown(value); });
    adc_read(3, [conversions](int, double value) {
        conversions->temperatureReading = value;
        conversionsUnderWay = false;
        showConversions(*conversions);
    });
    return 0;
}

void resetReadback()
{
    conversionsUnderWay = false;
}
