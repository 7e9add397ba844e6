#include "ui/panel_registry.h"

#include <QApplication>
#include <QPointer>
#include <map>

#include "ui/panel.h"

namespace ui
{
namespace
{

std::map<int, QPointer<Panel>> &panels()
{
    static std::map<int, QPointer<Panel>> registry;
    return registry;
}

int lastHandle = 0;
PanelCloseHandler closeHandler = nullptr;

std::vector<int> childrenOf(int handle)
{
    std::vector<int> children;
    const Panel *parent = findPanel(handle);
    for (const auto &[child, panel] : panels())
        if (panel && parent && panel->parentWidget() == parent)
            children.push_back(child);
    return children;
}

} // namespace

int nextPanelHandle()
{
    return ++lastHandle;
}

void addPanel(Panel *panel)
{
    panels()[panel->handle()] = panel;
}

Panel *findPanel(int handle)
{
    const auto found = panels().find(handle);
    return found == panels().end() ? nullptr : found->second.data();
}

Panel *firstShownPanel(const Panel *other)
{
    for (const auto &[handle, panel] : panels())
        if (panel && panel != other && panel->isVisible() && !panel->parentWidget())
            return panel.data();
    return nullptr;
}

bool anyPanel(const std::function<bool(Panel *)> &action)
{
    for (const auto &[handle, panel] : panels())
        if (panel && action(panel.data()))
            return true;
    return false;
}

void discardPanelAndChildren(int handle)
{
    for (const int child : childrenOf(handle))
        discardPanelAndChildren(child);
    Panel *panel = findPanel(handle);
    panels().erase(handle);
    if (!panel)
        return;
    panel->retire();
    panel->hide();
    panel->deleteLater();
}

void clearPanels()
{
    for (auto &[handle, panel] : panels())
        if (panel && !panel->parentWidget())
            delete panel.data();
    panels().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    lastHandle = 0;
}

PanelCloseHandler panelCloseHandler()
{
    return closeHandler;
}

void setPanelCloseHandler(PanelCloseHandler handler)
{
    closeHandler = handler;
}

} // namespace ui
