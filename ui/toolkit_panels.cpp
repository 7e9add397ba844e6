// Panel operations of the toolkit: loading panels from their definitions,
// creating them at run time, showing, hiding, discarding and attributes.
#include <QGuiApplication>
#include <QScreen>

#include "ui/load_failure.h"
#include "ui/panel.h"
#include "ui/panel_registry.h"
#include "ui/toolkit.h"
#include "ui/window_placement.h"

namespace ui
{
namespace
{

constexpr const char *kResourceFile = "main.uir";

Panel *createPanel(int parent, const std::string &title, int height, int width)
{
    Panel *parentPanel = parent > 0 ? findPanel(parent) : nullptr;
    if (parent > 0 && !parentPanel)
        return nullptr;
    auto *panel = new Panel(nextPanelHandle(), title, height, width, parentPanel);
    addPanel(panel);
    return panel;
}

QRect areaToCentreIn(int parent)
{
    if (const Panel *panel = findPanel(parent))
        return panel->geometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {};
}

} // namespace

int loadPanel(int parent, const std::string &file, int resource)
{
    const PanelDefinition *definition = findPanelDefinition(resource);
    if (file != kResourceFile || !definition || loadFailsFor(resource))
        return -1;
    Panel *panel = createPanel(parent, definition->title, definition->height, definition->width);
    if (!panel)
        return -1;
    panel->loadControls(definition->controls);
    if (definition->menuBar > 0)
        panel->addMenus(definition->menuBar, definition->menus);
    if (definition->statusStrip)
        panel->addStatusStrip();
    panel->rememberPositionAs(definition->constant);
    panel->setAttribute(ATTR_PANEL_CLOSE_CTRL, definition->closeControl);
    return panel->handle();
}

int newPanel(int parent, const std::string &title, int top, int left, int height, int width)
{
    if (height < 0 || width < 0)
        return -1;
    Panel *panel = createPanel(parent, title, height, width);
    if (!panel)
        return -1;
    const QRect area = areaToCentreIn(parent);
    const int x = left == kAutoCenter ? area.x() + (area.width() - panel->width()) / 2 : left;
    const int y = top == kAutoCenter ? area.y() + (area.height() - panel->height()) / 2 : top;
    panel->setAttribute(ATTR_PANEL_LEFT, x);
    panel->setAttribute(ATTR_PANEL_TOP, y);
    return panel->handle();
}

int displayPanel(int handle)
{
    Panel *panel = findPanel(handle);
    if (!panel)
        return -1;
    panel->show();
    panel->raise();
    panel->activateWindow();
    return 0;
}

int hidePanel(int handle)
{
    Panel *panel = findPanel(handle);
    if (!panel)
        return -1;
    panel->hide();
    return 0;
}

int discardPanel(int handle)
{
    if (!findPanel(handle))
        return -1;
    discardPanelAndChildren(handle);
    return 0;
}

bool panelExists(int handle)
{
    return findPanel(handle) != nullptr;
}

int setPanelAttribute(int handle, PanelAttr attr, int value)
{
    Panel *panel = findPanel(handle);
    return panel ? panel->setAttribute(attr, value) : -1;
}

int getPanelAttribute(int handle, PanelAttr attr, int *value)
{
    const Panel *panel = findPanel(handle);
    return panel ? panel->attribute(attr, value) : -1;
}

int setPanelTitle(int handle, const std::string &title)
{
    Panel *panel = findPanel(handle);
    if (!panel)
        return -1;
    panel->setWindowTitle(QString::fromStdString(title));
    return 0;
}

int setPanelStatusText(int handle, const std::string &text)
{
    Panel *panel = findPanel(handle);
    if (!panel || !panel->hasStatusStrip())
        return -1;
    panel->setStatusText(text);
    return 0;
}

int showPanelMessage(int handle, const std::string &text)
{
    Panel *panel = findPanel(handle);
    while (panel && !panel->hasStatusStrip())
        panel = panel->parentPanel();
    if (!panel)
        return -1;
    panel->showMessage(text);
    return 0;
}

int setPanelStatusNote(int handle, const std::string &name, const std::string &text)
{
    Panel *panel = findPanel(handle);
    if (!panel || !panel->hasStatusStrip())
        return -1;
    panel->setStatusNote(name, text);
    return 0;
}

int setMenuItemDimmed(int menuBar, int menuItem, bool dimmed)
{
    return anyPanel([=](Panel *panel) { return panel->setMenuItemDimmed(menuBar, menuItem, dimmed); }) ? 0
                                                                                                       : -1;
}

int setMenuItemText(int menuBar, int menuItem, const std::string &text)
{
    return anyPanel([&](Panel *panel) { return panel->setMenuItemText(menuBar, menuItem, text); }) ? 0 : -1;
}

int setMenuItemVisible(int menuBar, int menuItem, bool visible)
{
    return anyPanel([=](Panel *panel) { return panel->setMenuItemVisible(menuBar, menuItem, visible); }) ? 0
                                                                                                         : -1;
}

int setRunTimeMenuItems(int menuBar, int menu, const std::vector<RunTimeMenuItem> &items, MenuCallback chosen)
{
    return anyPanel([&](Panel *panel) { return panel->setRunTimeMenuItems(menuBar, menu, items, chosen); })
               ? 0
               : -1;
}

void setCopyPlace(int place)
{
    placement::setCopyPlace(place);
}

int panelOfMenuBar(int menuBar)
{
    int handle = -1;
    anyPanel([&handle, menuBar](Panel *panel) {
        if (panel->menuBarHandle() == menuBar)
            handle = panel->handle();
        return handle >= 0;
    });
    return handle;
}

int getPanelTitle(int handle, std::string *title)
{
    const Panel *panel = findPanel(handle);
    if (!panel)
        return -1;
    *title = panel->windowTitle().toStdString();
    return 0;
}

} // namespace ui
