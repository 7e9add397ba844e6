// The register map: start-up binds its menu item ("Register Map..." in the
// View menu), and the window is made the first time it is chosen.
#pragma once

// Start-up's one call: binds the menu item's callback.
void startRegisterMap();

// Menu callback of "Register Map...": opens the window, made on first use.
void open_register_map(int menuBar, int menuItem, void *callbackData, int panel);
