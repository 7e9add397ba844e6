// The read-back: once a second three conversions of the board's ADC (the two
// duty-cycle monitors and the die temperature) are shown on the main panel,
// and while the raw-data panel is open, also there with the current settings
// in plain form.
#pragma once

#include <string>

// Callback of RAW_CMD_ADC; acts on the timer tick only. Returns 0.
int CB_ReadADC(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Starts the three conversions now, as a tick does, unless a read-back is
// under way (an operator that needs a fresh reading at once: a sweep).
void startReadback();
// Whether a read-back's conversions are under way, and the number of the
// last one started (0 before the first); each result carries its number.
bool readbackUnderWay();
unsigned long lastReadbackStarted();

// Blanks the readings at once, as a read-back without a measurement does
// (the link is lost: what was read before it is no reading of the board now).
void showNoReadings();

// Forgets conversions that were under way (tests).
void resetReadback();

// Die temperature in degrees Celsius from the scaled channel-3 reading.
double dieTemperature(double channel3Value);
// "32.00 degC" and the like.
std::string temperatureText(double channel3Value);

// What the raw-data panel shows for a tap value t: the part of t beyond its
// last whole eighth, as 17.6 t - 2.2 m with m the eighth that t falls in
// ((m - 1)/8 < t <= m/8), for 0 < t <= 1; -2.2 - t otherwise.
double tapRemainder(double t);
