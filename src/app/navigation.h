// Opening and closing the secondary panels, and the two small callbacks of
// the main panel that have no concern of their own.
#pragma once

void rawdatacallback(int menuBar, int menuItem, void *callbackData, int panel);
void open_AmpReg_panel(int menuBar, int menuItem, void *callbackData, int panel);
void open_help_panel(int menuBar, int menuItem, void *callbackData, int panel);
void open_io_panel(int menuBar, int menuItem, void *callbackData, int panel);

// Hides the raw-data panel and stops its updates.
void closeRawDataPanel();

int quitpanel(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int quitrawdata(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CB_Debug(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int clk_auto_tune(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// What the window's close box does for each panel: the main panel's quits as
// "Quit" does, a secondary panel's hides that panel alone (RAW as its CLOSE
// button does), the fine-adjust panel's discards it.
void closeBoxPressed(int panel);
