#include "ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/panel.h"
#include "ui/panel_registry.h"

namespace ui::placement
{
namespace
{

constexpr QMargins kAssumedFrame(4, 30, 4, 4); // a title bar and thin borders
constexpr const char *kOrganisation = "Vorxlabs";
constexpr const char *kApplication = "vorx-control";

int CopyPlace = 0;

QString settingsKey(const std::string &key, int place)
{
    const QString window = QString::fromStdString(key);
    return place == 0 ? QString("windows/%1/position").arg(window)
                      : QString("windows/%1/copy%2/position").arg(window).arg(place);
}

std::optional<QPoint> storedPosition(const std::string &key, int place)
{
    const QVariant stored = QSettings(kOrganisation, kApplication).value(settingsKey(key, place));
    if (!stored.canConvert<QPoint>() || !stored.isValid())
        return std::nullopt;
    return stored.toPoint();
}

QMargins drawnFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The title bar and the menu bar of a panel, where other windows should not
// open over it.
QRect titleAndMenuBand(const Panel *panel)
{
    const QRect frame = frameOf(panel);
    const QWidget *menu = panel->menuWidget();
    const int contentTop =
        panel->isVisible() ? panel->geometry().top() : frame.top() + frameMargins(panel).top();
    const int bottom = contentTop + (menu && menu->isVisible() ? menu->height() : 0);
    return {frame.left(), frame.top(), frame.width(), bottom - frame.top()};
}

std::vector<QPoint> cornersOfOtherWindows(const QWidget *window)
{
    std::vector<QPoint> corners;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible())
            corners.push_back(frameOf(other).topLeft());
    return corners;
}

// Remembers a window's position when it is hidden and when the event loop
// ends, once the window has been shown.
class PositionKeeper : public QObject
{
  public:
    PositionKeeper(QWidget *window, std::string key) : QObject(window), window_(window), key_(std::move(key))
    {
        window->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (shown_)
                rememberPosition(key_, window_->pos());
        });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            shown_ = true;
        if (watched == window_ && event->type() == QEvent::Hide && shown_)
            rememberPosition(key_, window_->pos());
        return false;
    }

  private:
    QWidget *window_;
    std::string key_;
    bool shown_ = false;
};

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

QPoint apart(const QRect &frame, const std::vector<QPoint> &taken, int step, const QRect &available)
{
    const auto near = [&taken, step](QPoint corner) {
        return std::any_of(taken.begin(), taken.end(), [corner, step](QPoint other) {
            return std::abs(other.x() - corner.x()) < step && std::abs(other.y() - corner.y()) < step;
        });
    };
    for (const int across : {step, -step})
        for (QRect candidate = frame; available.contains(candidate); candidate.translate(across, step))
            if (!near(candidate.topLeft()))
                return candidate.topLeft();
    return frame.topLeft();
}

QPoint clearOf(const QRect &frame, const QRect &band, const QRect &available)
{
    if (!frame.intersects(band))
        return frame.topLeft();
    const QRect below = frame.translated(0, band.bottom() + 1 - frame.top());
    return available.contains(below) ? below.topLeft() : frame.topLeft();
}

QMargins frameMargins(const QWidget *window)
{
    if (const QMargins own = drawnFrame(window); !own.isNull())
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (const QMargins drawn = drawnFrame(other); !drawn.isNull())
            return drawn;
    return kAssumedFrame;
}

QRect frameOf(const QWidget *window)
{
    if (window->isVisible() && !drawnFrame(window).isNull())
        return window->frameGeometry();
    return {window->pos(), window->size().grownBy(frameMargins(window))};
}

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->isVisible() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint besideProgram(const QWidget *window, QSize frame, std::optional<int> top)
{
    const QRect available = availableArea(window);
    const Panel *anchor = firstShownPanel(qobject_cast<const Panel *>(window));
    if (!anchor)
        return available.topLeft();
    const QRect band = titleAndMenuBand(anchor);
    const QRect wanted(beside(frame, frameOf(anchor), available, top), frame);
    const QRect clear(clearOf(wanted, band, available), frame);
    const QRect spread(apart(clear, cornersOfOtherWindows(window), frameMargins(window).top(), available),
                       frame);
    return clearOf(spread, band, available); // a step to the left may have come over the band
}

void setCopyPlace(int place)
{
    CopyPlace = place;
}

// One step the same for every window, whether framed yet or not.
QPoint copyOffset()
{
    return {CopyPlace * kAssumedFrame.top(), CopyPlace * kAssumedFrame.top()};
}

std::optional<QPoint> rememberedPosition(const std::string &key)
{
    if (const auto own = storedPosition(key, CopyPlace); own || CopyPlace == 0)
        return own;
    if (const auto first = storedPosition(key, 0))
        return *first + copyOffset();
    return std::nullopt;
}

void rememberPosition(const std::string &key, QPoint position)
{
    QSettings(kOrganisation, kApplication).setValue(settingsKey(key, CopyPlace), position);
}

void keepPositionOf(QWidget *window, const std::string &key)
{
    new PositionKeeper(window, key);
}

void placeAndKeep(QWidget *window, const std::string &key)
{
    const QSize frame = window->size().grownBy(frameMargins(window));
    const QPoint at = rememberedPosition(key).value_or(besideProgram(window, frame, std::nullopt));
    window->move(fitted(QRect(at, frame), availableArea(window)).topLeft());
    keepPositionOf(window, key);
}

} // namespace ui::placement
