#include "src/app/fine_panel_close.h"

#include "src/app/state.h"
#include "ui/toolkit.h"

void closeFinePanel()
{
    if (FinePanel != 0)
        ui::discardPanel(FinePanel);
    FinePanel = 0;
    ui::setPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, 0);
}
