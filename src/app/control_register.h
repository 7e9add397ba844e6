// The chip's control register as the two panels show it: CB_AmpReg turns a
// committed switch into one bit of AmpRegImage, keeps the twin switch on the
// other panel in step and loads the whole register.
#pragma once

// Callback of every register switch of PANEL3WIRE, of the tap inversions,
// analogue cells and delay polarities of PANELMAIN and of its two clock
// buttons. Acts on the commit event only; other code calls it with the
// commit event to make a change take effect. Returns 0.
int CB_AmpReg(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Takes every main-panel switch as it shows into AmpRegImage and onto its
// twin on the register panel, without loading the register: the panel's
// initial values when no settings were restored.
void adoptMainPanelSwitches();
