// Program-wide state shared by start-up and the callbacks. Single-threaded:
// every reader and writer runs on the user-interface thread.
#pragma once

// Panel handles, set at start-up and held for the whole run.
extern int PANELMAIN;
extern int RAW;
extern int PANEL3WIRE;
extern int PANELHELP;
extern int PANELIO;

extern int ChipVariant;      // 0: VORX_4270 board, 1: VORX_4271 board; never reset
extern unsigned AmpRegImage; // the only copy of the chip's 32-bit control register
extern int BoardConnected;   // 1 while a board is known present and initialised
extern int WaitingForBoard;  // 1 until a board has been initialised
extern int RawDataShown;     // 1 while the raw-data panel is open

// The fine-adjust panel.
extern int FinePanel;
extern int FineSlider;
extern int FineCloseButton;
extern int ZoomedControl;

// Puts the program-wide state back to its start values (tests).
void resetProgramState();
