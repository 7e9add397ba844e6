#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "ui/context_menu.h"
#include "ui/toolkit.h"

namespace ui
{
namespace
{

ContextMenuProvider &provider()
{
    static ContextMenuProvider current;
    return current;
}

} // namespace

void setContextMenuProvider(ContextMenuProvider newProvider)
{
    provider() = std::move(newProvider);
}

bool openContextMenu(int panel, int control, const QPoint &globalPosition, QWidget *over)
{
    if (!provider())
        return false;
    const std::vector<ContextMenuEntry> entries = provider()(panel, control);
    if (entries.empty())
        return false;
    // The menu belongs to the clicked widget, so it goes with the widget's
    // panel; it deletes itself once closed.
    auto *menu = new QMenu(over);
    menu->setObjectName("controlContextMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ContextMenuEntry &entry : entries) {
        QAction *action = menu->addAction(QString::fromStdString(entry.text));
        QObject::connect(action, &QAction::triggered, menu, [run = entry.action] { runBetweenEvents(run); });
    }
    menu->popup(globalPosition);
    return true;
}

void copyToClipboard(const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace ui
