#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui::placement
{
namespace
{

constexpr QMargins kAssumedFrame(4, 30, 4, 4); // a title bar and thin borders
constexpr const char *kOrganisation = "Vorxlabs";
constexpr const char *kApplication = "vorx-control";

QString settingsKey(const std::string &key)
{
    return QString("windows/%1/position").arg(QString::fromStdString(key));
}

} // namespace

QPoint beside(QSize frame, const QRect &anchor, const QRect &available, std::optional<int> top)
{
    const int y = top.value_or(anchor.top());
    if (anchor.right() + frame.width() <= available.right())
        return {anchor.right() + 1, y};
    if (anchor.left() - frame.width() >= available.left())
        return {anchor.left() - frame.width(), y};
    return {available.right() + 1 - frame.width(), y};
}

QRect fitted(const QRect &frame, const QRect &available)
{
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    return margins.isNull() ? kAssumedFrame : margins;
}

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->isVisible() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::optional<QPoint> rememberedPosition(const std::string &key)
{
    const QVariant stored = QSettings(kOrganisation, kApplication).value(settingsKey(key));
    if (!stored.canConvert<QPoint>() || !stored.isValid())
        return std::nullopt;
    return stored.toPoint();
}

void rememberPosition(const std::string &key, QPoint position)
{
    QSettings(kOrganisation, kApplication).setValue(settingsKey(key), position);
}

} // namespace ui::placement
