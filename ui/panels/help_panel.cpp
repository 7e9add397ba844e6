// PANELHELP: how to use the sliders, the rules of the pre-emphasis taps and
// the power-supply set-up. Stored 2542 pixels high; shown lower, it scrolls.
#include "ui/main_uir.h"
#include "ui/panels/panel_definition.h"

namespace ui
{
namespace
{

using K = ControlKind;

constexpr const char *kSliderHint =
    "Double left-click on any slider to have finer control of the slider.\n\n\n\n ";

constexpr const char *kTapRules =
    "\nEach tap contributes to the total data output amplitude. Maximum output amplitude \n"
    "is acheived the sum of all taps  equal 8/8  or 1.\n"
    "\n"
    "Maximum tap length is as follows:\n"
    "Tap 1 = 3/8\n"
    "Tap 2 = Variable depending on the following equation:\n"
    "                    Tap 2 length = 1 - Tap 1 - Tap 3 - Tap 4.\n"
    "Tap 3 = 4/8\n"
    "Tap 4 = 3/8\n"
    "\n\n\n ";

std::vector<ControlDefinition> helpControls()
{
    return {
        {.constant = "PANELHELP_QUITPANELHELP",
         .kind = K::CommandButton,
         .label = "CLOSE",
         .top = 2500,
         .left = 380,
         .width = 80,
         .height = 28,
         .callback = "quitpanel"},
        {.constant = "PANELHELP_TEXTBOX_2",
         .kind = K::TextBox,
         .top = 16,
         .left = 16,
         .width = 803,
         .height = 96,
         .text = kSliderHint,
         .indicator = true},
        {.constant = "PANELHELP_TEXTBOX",
         .kind = K::TextBox,
         .label = "Taps for Pre-emphasis",
         .labelPlace = LabelPlace::Top,
         .top = 148,
         .left = 16,
         .width = 803,
         .height = 236,
         .text = kTapRules,
         .indicator = true},
        {.constant = "PANELHELP_CANVAS",
         .kind = K::Canvas,
         .label = "Power Supply Setup",
         .labelPlace = LabelPlace::Top,
         .top = 424,
         .left = 16,
         .width = 803,
         .height = 518,
         .picture = ":/pictures/power_supply_setup.svg"},
    };
}

} // namespace

const PanelDefinition &helpPanelDefinition()
{
    static const PanelDefinition definition{
        .resource = uir::PANELHELP,
        .constant = "PANELHELP",
        .title = "Help",
        .height = 2542,
        .width = 871,
        .controls = helpControls(),
        .closeControl = PANELHELP_QUITPANELHELP, // Escape presses CLOSE
    };
    return definition;
}

} // namespace ui
