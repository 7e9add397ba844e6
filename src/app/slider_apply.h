// Applying a main-panel DAC slider to the board: its DAC channel, readouts
// and mirror slider, for a tap slider the sharing of the output cells, and
// finally the whole control register.
#pragma once

// Applies the slider as the main panel shows it. The polarity that decides
// a mirror slider is read on `panel`, the panel the change came from.
// Nothing happens for a control that is no DAC slider.
void applySlider(int panel, int control);

// Moves the slider by `steps` of its increment (-1, 0 or 1), then applies it.
void stepSlider(int panel, int control, int steps);
