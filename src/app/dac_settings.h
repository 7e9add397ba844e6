// The main-panel sliders that set the board's analogue operating points.
#pragma once

// Callback of the fifteen DAC sliders of PANELMAIN. A commit or value change
// applies the slider: its DAC channel, readouts and mirror slider, for a tap
// slider the sharing of the output cells, and finally the whole control
// register. A double click opens the fine-adjust panel; a wheel notch steps
// the slider by its increment and applies it. Returns 0.
int CB_DAC(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
