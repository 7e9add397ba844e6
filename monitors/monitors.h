// The monitors: they listen to the read-back's results, keep a bounded
// history of them for the "Monitors" window and append them to the readings
// log. They never talk to the board.
#pragma once

#include <string>

// Start-up's one call: subscribes the monitors to the read-back and binds
// their menu items. A non-empty logReadingsFile starts the readings log there
// at once.
void startMonitors(const std::string &logReadingsFile);

// Menu callbacks: "Monitors" on the main panel's menu bar, "Log Readings..."
// and "Stop Logging" in its File menu.
void open_monitors_window(int menuBar, int menuItem, void *callbackData, int panel);
void log_readings(int menuBar, int menuItem, void *callbackData, int panel);
void stop_logging(int menuBar, int menuItem, void *callbackData, int panel);
// Monitors, "Limits..." and "Note...".
void open_limits_window(int menuBar, int menuItem, void *callbackData, int panel);
void open_note_window(int menuBar, int menuItem, void *callbackData, int panel);
