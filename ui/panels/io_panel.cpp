// PANELIO: a picture of the evaluation board's inputs and outputs.
#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace ui
{

const PanelDefinition &ioPanelDefinition()
{
    static const PanelDefinition definition{
        .resource = uir::PANELIO,
        .constant = "PANELIO",
        .title = "Evaluation Board Input/Output",
        .height = 502,
        .width = 694,
        .controls =
            {
                {.constant = "PANELIO_QUITPANELIO",
                 .kind = ControlKind::CommandButton,
                 .label = "CLOSE",
                 .top = 466,
                 .left = 307,
                 .width = 80,
                 .height = 28,
                 .callback = "quitpanel"},
                {.constant = "PANELIO_CANVAS",
                 .kind = ControlKind::Canvas,
                 .top = 0,
                 .left = 0,
                 .width = 697,
                 .height = 459,
                 .picture = ":/pictures/board_io.svg"},
            },
        .closeControl = PANELIO_QUITPANELIO, // Escape presses CLOSE
    };
    return definition;
}

} // namespace ui
