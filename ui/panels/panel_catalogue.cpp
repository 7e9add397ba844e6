#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace ui
{

const PanelDefinition *findPanelDefinition(int resource)
{
    switch (resource) {
    case uir::PANEL3WIRE:
        return &registerPanelDefinition();
    case uir::PANELHELP:
        return &helpPanelDefinition();
    case uir::PANELIO:
        return &ioPanelDefinition();
    case uir::PANELMAIN:
        return &mainPanelDefinition();
    case uir::RAW:
        return &rawPanelDefinition();
    default:
        return nullptr;
    }
}

} // namespace ui
