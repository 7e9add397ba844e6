// Files and help as desktop programs keep them, beside the panels: "Save
// Configuration As...", "Compare with File...", "Compare Two Files..." and
// "Recent Files" in the File menu, the settings file in use in the main
// panel's status strip, and the Help menu's "Remote Commands", "Keyboard"
// and "About". Start-up makes one call, once the main panel is loaded and
// before the settings are restored; each window is made when first opened.
#pragma once

void startDesktop();
