// A panel: a window whose content area holds the controls at fixed
// positions, with an optional menu bar. The panel's height and width are
// those of the content area; content larger than the area scrolls. The
// widgets of the controls are built when the panel is first shown or a
// widget of it is asked for; until then the controls hold their values and
// attributes alone.
#pragma once

#include <QMainWindow>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/control.h"
#include "ui/panels/panel_definition.h"

class QAction;
class QLabel;
class QScrollArea;
class QShortcut;

namespace ui
{

class Panel : public QMainWindow
{
    Q_OBJECT
  public:
    // A panel with a parent panel is a window of its own over that parent:
    // it stays operable while the parent is dimmed.
    Panel(int handle, const std::string &title, int height, int width, Panel *parent);
    ~Panel() override;

    int handle() const { return handle_; }
    QWidget *content() const { return content_; }
    Control *control(int id) const;

    // Builds the widgets of every control, once.
    void build();
    void setVisible(bool visible) override;

    // Adds a control at run time, in front of the others; its id is the next
    // free one (2, 3, ...). Its widget is built now if the panel's are.
    int addControl(const ControlDefinition &definition);
    // Adds the controls of a panel's definition in id order and stacks them as
    // defined: frames at the back, then pictures, lines, and every other
    // control in front, later ones over earlier ones.
    void loadControls(const std::vector<ControlDefinition> &definitions);
    void addMenus(int menuBar, const std::vector<MenuItemDefinition> &menus);

    // The line of words under the controls; see setPanelStatusText.
    void addStatusStrip();
    bool hasStatusStrip() const { return stateText_ != nullptr; }
    void setStatusText(const std::string &text);
    void showMessage(const std::string &text);
    void setStatusNote(const std::string &name, const std::string &text);
    int menuBarHandle() const { return menuBar_; }
    // False when the menu bar is not this panel's or has no such item.
    bool setMenuItemDimmed(int menuBar, int item, bool dimmed);
    // The panel this one stands over (its parent panel), or nullptr.
    Panel *parentPanel() const;

    // Where the operator puts this panel is kept between runs under this name.
    void rememberPositionAs(const std::string &key);

    int setAttribute(PanelAttr attr, int value);
    int attribute(PanelAttr attr, int *value) const;
    // 0 is the front.
    int setZPlanePosition(int id, int position);
    int zPlanePosition(int id, int *position) const;

    // Stops the timers and events of every control before the panel goes.
    void retire();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // Tab and Shift+Tab go through the controls that take the focus in
    // reading order, by where they stand now, round from the last to the first.
    bool focusNextPrevChild(bool next) override;

  private:
    // The first time: where the operator last put it, else beside the
    // program's first panel, else where the program put it. Every time:
    // inside the screen's available area, made smaller where it cannot fit.
    void placeOnScreen();
    QPoint firstPosition(QSize frame, const QRect &available) const;
    void pressCloseControl();
    int appendControl(const ControlDefinition &definition);
    void applySize();
    void restack();

    int handle_;
    QScrollArea *scroll_;
    QWidget *content_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<int> zOrder_; // ids, front first
    int contentHeight_;       // as stored: the content area scrolls within the panel
    int contentWidth_;
    int height_;
    int width_;
    bool dimmed_ = false;
    bool built_ = false;
    int closeControl_ = 0;
    void giveMessageItsRoom(const QString &message);

    QShortcut *escape_ = nullptr; // presses the close control
    QLabel *stateText_ = nullptr;
    std::map<std::string, QLabel *> statusNotes_;
    int menuBar_ = 0;
    std::map<int, QAction *> menuItems_;
    std::optional<int> programTop_; // a position the program gave
    std::optional<int> programLeft_;
    std::string rememberKey_;
    bool placed_ = false;
};

} // namespace ui
