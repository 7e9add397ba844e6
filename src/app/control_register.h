// The chip's control register as the two panels show it: a committed switch
// becomes one bit of AmpRegImage, the twin switch on the other panel follows
// it, and the whole register is loaded.
#pragma once

// Callback of every register switch of PANEL3WIRE, of the tap inversions,
// analogue cells and delay polarities of PANELMAIN and of its two clock
// buttons: the commit of a switch, acting on the commit event only. Returns 0.
int CB_AmpReg(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// The commit of a switch as it shows now: what CB_AmpReg does for a commit.
void commitSwitch(int panel, int control);

// Takes every main-panel switch as it shows into AmpRegImage and onto its
// twin on the register panel, without loading the register: the panel's
// initial values when no settings were restored.
void adoptMainPanelSwitches();

// Loads the register as the panels show it: the image, with the main-panel
// switches whose bits only this load writes for the settings restore
// (analogue cell 11) taken into their bits and onto their twins first.
void loadRegisterAsThePanelShows();
