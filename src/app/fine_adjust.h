// The fine-adjust panel: a small panel, opened by a double click on a DAC
// slider of the main panel, whose one wide slider covers an eighth of that
// slider's range. Every change of it is applied at once to the main-panel
// slider and the board. The main panel is dimmed while it is open.
#pragma once

// Opens the fine-adjust panel for a slider of the main panel.
void openFinePanel(int panel, int control);

// Callback of the fine slider: a commit or value change writes its value to
// the zoomed slider and applies that slider; a commit ends an undo step.
// Returns 0.
int zoom(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
