// The panel toolkit: the small set of panel operations the program needs,
// implemented over Qt 6 Widgets. Program logic talks to panels only through
// these functions; nothing outside ui/ includes a Qt widget header.
//
// Panels and controls are named by integers: a panel handle returned by
// loadPanel/newPanel, and a control id (from 2 upwards, in definition order or
// in order of creation). Every function returns 0 (or a handle/id >= 0) on
// success and a negative value when the panel or control does not exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace ui
{

// Events delivered to control callbacks.
enum Event : int {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,             // the operator finished an action on an operable control
    EVENT_VAL_CHANGED = 2,        // the value changed while a slide is dragged
    EVENT_LEFT_DOUBLE_CLICK = 4,  // left double-click on the control
    EVENT_TIMER_TICK = 20,        // a timer control's interval elapsed
    EVENT_MOUSE_WHEEL_SCROLL = 36 // wheel notch; eventData1 is the wheel action code
};

// Wheel action codes carried in eventData1 of EVENT_MOUSE_WHEEL_SCROLL.
enum WheelAction : int {
    MOUSE_WHEEL_SCROLL_UP = 2,
    MOUSE_WHEEL_SCROLL_DOWN = 3,
};

using CtrlCallback = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
using MenuCallback = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

// Callbacks are bound by name: panel definitions name their callbacks, and the
// program registers the functions behind those names before loading panels.
// A name nobody registered leaves the control without a callback.
void registerCtrlCallback(const std::string &name, CtrlCallback fn);
void registerMenuCallback(const std::string &name, MenuCallback fn);

// Starts the toolkit (creates the application object). Returns 0 on success,
// negative when no user interface can be started.
int startToolkit(int argc, char **argv);
// True when the toolkit runs or may be started: a display or a platform is
// named in the environment.
bool userInterfaceAvailable();

// ----- panels -------------------------------------------------------------

constexpr int kAutoCenter = -1; // top/left of newPanel: centre in the parent

// Builds a panel from its definition. file must be "main.uir" and resource a
// panel's resource number; anything else gives a negative handle.
int loadPanel(int parent, const std::string &file, int resource);
// Creates an empty panel at run time as a child of parent (0: top level).
int newPanel(int parent, const std::string &title, int top, int left, int height, int width);
int displayPanel(int panel); // show and raise
int hidePanel(int panel);
int discardPanel(int panel); // the panel and all its controls
bool panelExists(int panel);

// What the window manager's close box of a panel does. Without a handler the
// close box hides the panel; with one, the handler decides (it is called on
// the user-interface thread, like a callback) and the window stays as the
// handler leaves it.
using PanelCloseHandler = void (*)(int panel);
void setPanelCloseHandler(PanelCloseHandler handler);

enum PanelAttr {
    ATTR_PANEL_HEIGHT,
    ATTR_PANEL_WIDTH,
    ATTR_PANEL_TOP,
    ATTR_PANEL_LEFT,
    ATTR_PANEL_DIMMED, // a dimmed panel ignores input
    ATTR_PANEL_VISIBLE,
    ATTR_PANEL_CLOSE_CTRL, // the button that Escape presses; 0: none
};
int setPanelAttribute(int panel, PanelAttr attr, int value);
int getPanelAttribute(int panel, PanelAttr attr, int *value);
int setPanelTitle(int panel, const std::string &title);
int getPanelTitle(int panel, std::string *title);

// The status strip of a panel defined with one: a line under its controls.
// The state text stands at its right end until replaced; a message stands at
// its left until the next one or for a few seconds. A message for a panel
// without a strip goes to the strip of the panel it stands over. The toolkit
// says there itself when it clamps or refuses a value typed into a numeric.
int setPanelStatusText(int panel, const std::string &text);
int showPanelMessage(int panel, const std::string &text);
// A note in the status strip, left of the state text, for as long as what it
// tells lasts ("Logging readings to day.csv"); notes are kept by name, and an
// empty text removes the note of that name.
int setPanelStatusNote(int panel, const std::string &name, const std::string &text);

// A dimmed (greyed) menu item cannot be chosen, by mouse or shortcut.
int setMenuItemDimmed(int menuBar, int menuItem, bool dimmed);
// The text of a menu item ("&" marks its letter), and whether it is shown: a
// hidden item takes no room in its menu and cannot be chosen.
int setMenuItemText(int menuBar, int menuItem, const std::string &text);
int setMenuItemVisible(int menuBar, int menuItem, bool visible);
// The panel that holds the menu bar; negative when none does.
int panelOfMenuBar(int menuBar);

// An item of a menu filled at run time (a menu with an opening callback);
// its text is shown as it stands, an '&' included.
struct RunTimeMenuItem {
    std::string text;
    bool dimmed = false;
    bool checked = false; // marked as the current choice
};
// Replaces the run-time items of the menu (after its defined items);
// choosing one calls `chosen` with menuItem its index in `items`.
int setRunTimeMenuItems(int menuBar, int menu, const std::vector<RunTimeMenuItem> &items,
                        MenuCallback chosen);

// The place of this copy among the user's running copies of the program (0
// for the first): the windows of copy n open n title bars down and to the
// right of where the first copy's open, and their positions are kept apart
// from the first copy's.
void setCopyPlace(int place);

// ----- controls -----------------------------------------------------------

enum class ControlKind {
    HorizontalSlide, // numeric slide with its numeric display (double)
    VerticalSlide,
    Numeric,      // numeric field (double)
    BinarySwitch, // int 0/1, shows its off or on text
    Led,          // int 0/1
    CheckBox,     // int 0/1
    CommandButton,
    ToggleButton, // int 0/1
    PictureButton,
    TextMessage, // static text (string)
    String,      // one-line text field (string)
    TextBox,     // multi-line text (string)
    Canvas,      // a picture area
    Picture,
    Decoration, // a frame
    Splitter,   // a line of the block diagram; has a line colour
    Timer,      // not drawn; ticks its callback
};

// Creates a control at run time; kinds used are the slides and CommandButton.
// Returns its id.
int newCtrl(int panel, ControlKind kind, const std::string &label, int top, int left);

// Setting a value from code never calls the control's callback.
// Numeric controls keep a value within their minimum and maximum (a value set
// outside is clamped) and refuse a non-finite value.
int setCtrlVal(int panel, int control, int value);
int setCtrlVal(int panel, int control, double value);
int setCtrlVal(int panel, int control, const std::string &value);
int getCtrlVal(int panel, int control, int *value);
int getCtrlVal(int panel, int control, double *value);
int getCtrlVal(int panel, int control, std::string *value);

enum CtrlAttr {
    ATTR_VISIBLE,
    ATTR_DIMMED,
    ATTR_LINE_COLOR,      // 0xRRGGBB, splitters
    ATTR_ZPLANE_POSITION, // 0 = in front
    ATTR_WIDTH,
    ATTR_HEIGHT,
    ATTR_TOP,
    ATTR_LEFT,
};
enum CtrlDoubleAttr {
    ATTR_MAX_VALUE,
    ATTR_MIN_VALUE,
    ATTR_INCR_VALUE,
    ATTR_DFLT_VALUE, // read only: the value the control has when loaded
};
enum CtrlTextAttr {
    ATTR_LABEL_TEXT,
    ATTR_CONSTANT_NAME,
    ATTR_TOOLTIP_DETAILS, // lines shown under the control's own tooltip, or alone
    ATTR_RANGE_NAME,      // names the range a typed value is clamped to ("the zoomed range")
};
int setCtrlAttribute(int panel, int control, CtrlAttr attr, int value);
int getCtrlAttribute(int panel, int control, CtrlAttr attr, int *value);
int setCtrlAttribute(int panel, int control, CtrlDoubleAttr attr, double value);
int getCtrlAttribute(int panel, int control, CtrlDoubleAttr attr, double *value);
int setCtrlAttribute(int panel, int control, CtrlTextAttr attr, const std::string &value);
int getCtrlAttribute(int panel, int control, CtrlTextAttr attr, std::string *value);
int setCtrlCallback(int panel, int control, CtrlCallback fn);

// ----- context menus --------------------------------------------------------

// One entry of the menu a right-click on a control opens.
struct ContextMenuEntry {
    std::string text;
    std::function<void()> action; // run between events once the entry is chosen
};
// The entries of a control's context menu; none: the control opens no menu.
using ContextMenuProvider = std::function<std::vector<ContextMenuEntry>(int panel, int control)>;
// Asked at each right-click (or the menu key) on a control the operator can
// act on; {} removes it.
void setContextMenuProvider(ContextMenuProvider provider);

// Puts the text on the desktop's clipboard.
void copyToClipboard(const std::string &text);

// ----- timers, event loop, popups, delay -----------------------------------

// No timer tick is delivered after this call.
void suspendTimerCallbacks();

// Runs the event loop until quitUserInterface; returns the quit code.
int runUserInterface();
void quitUserInterface(int code);
// True while runUserInterface runs.
bool eventLoopRunning();

// Modal message box with one OK button.
void messagePopup(const std::string &title, const std::string &text);
// The same, closing by itself after the given time if OK is not pressed.
void messagePopupFor(const std::string &title, const std::string &text, double seconds);

// Append: a file to write at its end, new or existing (no question about
// replacing it).
enum class FileSelectMode { Save, Load, Append };
// Modal file-selection dialog offering the file types of fileSpec, the first
// one chosen ("Settings (*.cfg);;All files (*)"). Returns 1 and fills *path
// when a file was chosen, 0 when the operator cancelled. A name to save or
// append to that has no extension receives that of the first type (".cfg").
int fileSelectPopup(const std::string &directory, const std::string &fileSpec, const std::string &title,
                    FileSelectMode mode, std::string *path);

// Blocks the calling thread for the given time without processing events.
void delay(double seconds);

// ----- operators beside the person ------------------------------------------

constexpr int kOperationRefused = -2;

// Operates a control as the operator does with the mouse: sets its value and
// raises the commit event on its callback. Gives kOperationRefused when the
// operator could not act on it now (an indicator, a hidden or dimmed control,
// a control of a dimmed panel) and -1 when it does not exist. A numeric
// control clamps the value like setCtrlVal: check the range first.
int operateCtrl(int panel, int control, int value);
int operateCtrl(int panel, int control, double value);

// Runs the action on the user-interface thread between events, as an
// operator's click runs: at once when no popup is open, otherwise once the
// last popup has closed (never inside a popup's loop, like a timer tick).
void runBetweenEvents(std::function<void()> action);
// The same, callable from any thread: the action is posted to the
// user-interface thread's event loop. Without an application it is dropped.
void runBetweenEventsFromAnyThread(std::function<void()> action);

// Told about every event the person raises on a control (not timer ticks,
// not operateCtrl), after the control's callback has run. {} removes it.
using OperatorActionObserver = std::function<void(int panel, int control, int event)>;
void setOperatorActionObserver(OperatorActionObserver observer);

// Told after every event a control's callback receives, whoever raised it
// (the person, or an operator through operateCtrl), timer ticks aside.
// Returns the listener's number for removeControlEventListener.
using ControlEventListener = std::function<void(int panel, int control, int event)>;
int addControlEventListener(ControlEventListener listener);
void removeControlEventListener(int listener);

// Redrawing what a run of changes touched once, when the run ends. A remote
// client's pipelined lines can move one slider thousands of times between
// two paints; laying out its text each time would cost more than running
// the lines. While a batch stands, a redraw asked for again under the same
// owner runs once, in the order first asked, when the outermost batch ends;
// outside a batch a redraw runs at once. Values change at once either way:
// only what draws them waits. A popup opened inside a batch shows the panels
// as they stand.
class RedrawBatch
{
  public:
    RedrawBatch();
    ~RedrawBatch();
    RedrawBatch(const RedrawBatch &) = delete;
    RedrawBatch &operator=(const RedrawBatch &) = delete;
};

// Runs `redraw` now, or once at the end of the batch standing. `owner` keys
// it and guards it: a redraw whose owner is destroyed meanwhile is dropped.
void redrawOnce(QObject *owner, std::function<void()> redraw);

} // namespace ui
