// Closing the fine-adjust panel, whichever way it is closed.
#pragma once

// Discards the fine-adjust panel and undims the main panel.
void closeFinePanel();
