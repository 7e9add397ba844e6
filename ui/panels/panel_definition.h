// Panel definitions as data: every panel of "main.uir" is one PanelDefinition
// whose controls are listed in id order (the first has id 2).
#pragma once

#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace ui
{

// Where a control's label stands relative to its body.
enum class LabelPlace { None, Top, Left, Right, Bottom };

// Where a horizontal slide shows its numeric display.
enum class DisplayPlace { Right, Below };

// How a text message is drawn.
enum class TextStyle {
    Plain,
    Heading, // bold caption of a block
    Readout, // a value written by the program
    Status,  // over the status strip, opaque so it hides what lies under it
    Brand,
    Scale, // marks spread evenly, markPitch pixels apart
};

struct ControlDefinition {
    std::string constant{}; // e.g. "PANELMAIN_NUM_TUNE1"
    ControlKind kind;
    std::string label{}; // label, button caption, or a text message's text
    LabelPlace labelPlace = LabelPlace::None;
    int top = 0;
    int left = 0;
    int width = 0;  // slides: track length of a horizontal slide
    int height = 0; // slides: track length of a vertical slide
    // numerics and slides
    double minimum = 0.0;
    double maximum = 0.0;
    double increment = 0.01;
    int digits = 2;
    double initial = 0.0;
    bool limited = true;
    DisplayPlace display = DisplayPlace::Right;
    // switches, LEDs, check box, toggle button
    std::string offText{};
    std::string onText{};
    int initialState = 0;
    // text messages, strings, text boxes
    std::string text{};
    TextStyle textStyle = TextStyle::Plain;
    int markPitch = 0; // a scale: pixels between the starts of neighbouring marks
    // canvases, pictures, picture buttons: a resource path ":/pictures/..."
    std::string picture{};
    // splitters
    int lineColor = 0x000000;
    // timers
    double interval = 0.0;
    // common
    bool indicator = false; // written by the program only; raises no event
    bool visible = true;
    std::string tooltip{};
    std::string callback{}; // callback name, resolved when an event is raised
};

struct MenuItemDefinition {
    int id;
    std::string text{};                      // "&" marks the letter that Alt opens or chooses it by
    std::string shortcut{};                  // e.g. "Ctrl+O"; empty for none
    std::string callback{};                  // empty for a menu that holds items
    std::vector<MenuItemDefinition> items{}; // a menu; empty for a command
    bool dimmed = false;                     // greyed from the start
    bool hidden = false;                     // not shown until the program shows it
    // A menu whose items the program fills at run time: this callback runs
    // each time the menu opens, before it shows; such a menu needs no items.
    std::string opening{};
};

struct PanelDefinition {
    int resource;
    std::string constant{};
    std::string title{};
    int height;
    int width;
    std::vector<ControlDefinition> controls{};
    int menuBar = 0; // menu bar handle given to menu callbacks; 0: no menu bar
    std::vector<MenuItemDefinition> menus{};
    bool statusStrip = false; // a line of words under the controls
    int closeControl = 0;     // the button that Escape presses; 0: none
};

// The definition of a panel resource of "main.uir", nullptr for an unknown one.
const PanelDefinition *findPanelDefinition(int resource);

const PanelDefinition &mainPanelDefinition();
const PanelDefinition &registerPanelDefinition();
const PanelDefinition &rawPanelDefinition();
const PanelDefinition &helpPanelDefinition();
const PanelDefinition &ioPanelDefinition();

} // namespace ui
