#include "ui/panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <algorithm>

#include "ui/callback_registry.h"
#include "ui/controls/control_factory.h"
#include "ui/panel_registry.h"
#include "ui/panel_style.h"
#include "ui/reading_order.h"
#include "ui/state_label.h"
#include "ui/widgets/panel_content.h"
#include "ui/window_placement.h"

namespace ui
{
namespace
{

constexpr int kFirstId = 2;
constexpr int kMessageMilliseconds = 15000; // how long a message stays in the status strip

// Back to front: frames, pictures, diagram lines, everything else.
int layerOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Decoration:
        return 0;
    case ControlKind::Canvas:
    case ControlKind::Picture:
        return 1;
    case ControlKind::Splitter:
        return 2;
    default:
        return 3;
    }
}

// Another control in front of this one's middle hides it (a picture button
// stacked behind the one shown).
bool isCovered(const QWidget *body)
{
    const QWidget *front = body->parentWidget()->childAt(body->geometry().center());
    return front && front != body && !body->isAncestorOf(front);
}

// A control's widget is a stop of Tab when it, or the part it hands the
// focus to, takes the focus from the keyboard now, and the operator sees it.
bool isTabStop(const QWidget *body)
{
    const QWidget *taker = body->focusProxy() ? body->focusProxy() : body;
    return taker->isVisible() && taker->isEnabled() &&
           (taker->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !isCovered(body);
}

} // namespace

Panel::Panel(int handle, const std::string &title, int height, int width, Panel *parent)
    : QMainWindow(parent, parent ? Qt::Dialog : Qt::Window), handle_(handle), scroll_(new QScrollArea(this)),
      content_(new PanelContent(panelColour())), contentHeight_(std::max(height, 0)),
      contentWidth_(std::max(width, 0)), height_(height), width_(width)
{
    setWindowTitle(QString::fromStdString(title));
    setObjectName("panel");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content_);
    setCentralWidget(scroll_);
    applySize();
}

Panel::~Panel()
{
    retire();
}

Control *Panel::control(int id) const
{
    const int index = id - kFirstId;
    if (index < 0 || index >= static_cast<int>(controls_.size()))
        return nullptr;
    return controls_[static_cast<size_t>(index)].get();
}

void Panel::build()
{
    if (built_)
        return;
    built_ = true;
    for (const auto &control : controls_)
        control->build(content_);
    restack();
    applySize();
}

bool Panel::focusNextPrevChild(bool next)
{
    std::vector<QWidget *> stops;
    std::vector<QRect> areas;
    for (const auto &control : controls_) {
        QWidget *body = control->widget();
        if (body && isTabStop(body)) {
            stops.push_back(body);
            areas.push_back(body->geometry());
        }
    }
    if (stops.empty())
        return QMainWindow::focusNextPrevChild(next);
    const std::vector<std::size_t> order = readingOrder(areas);
    const QWidget *focus = focusWidget();
    const auto holdsFocus = [&stops, focus](std::size_t i) {
        return focus && (stops[i] == focus || stops[i]->isAncestorOf(focus));
    };
    const auto current = std::find_if(order.begin(), order.end(), holdsFocus);
    const std::size_t count = order.size();
    std::size_t target = next ? 0 : count - 1;
    if (current != order.end())
        target = (static_cast<std::size_t>(current - order.begin()) + (next ? 1 : count - 1)) % count;
    stops[order[target]]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Panel::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        build();
        placeOnScreen();
        // Each opening shows the panel from its top-left corner.
        scroll_->verticalScrollBar()->setValue(0);
        scroll_->horizontalScrollBar()->setValue(0);
    }
    QMainWindow::setVisible(visible);
}

void Panel::placeOnScreen()
{
    const QRect available = placement::availableArea(this);
    const QSize frame = size().grownBy(placement::frameMargins(this));
    if (!placed_) {
        placed_ = true;
        move(firstPosition(frame, available));
    }
    const QRect fit = placement::fitted(QRect(pos(), frame), available);
    if (fit.size() != frame) {
        width_ -= frame.width() - fit.width();
        height_ -= frame.height() - fit.height();
        applySize();
    }
    move(fit.topLeft());
}

QPoint Panel::firstPosition(QSize frame, const QRect &available) const
{
    if (const auto remembered =
            rememberKey_.empty() ? std::nullopt : placement::rememberedPosition(rememberKey_))
        return *remembered;
    if (programLeft_ && programTop_)
        return {*programLeft_, *programTop_};
    if (firstShownPanel(this) && !parentPanel()) {
        const QPoint at = placement::besideProgram(this, frame, programTop_);
        return {programLeft_.value_or(at.x()), at.y()};
    }
    return {programLeft_.value_or(available.left()), programTop_.value_or(available.top())};
}

void Panel::rememberPositionAs(const std::string &key)
{
    rememberKey_ = key;
    placement::keepPositionOf(this, key);
}

int Panel::appendControl(const ControlDefinition &definition)
{
    const int id = kFirstId + static_cast<int>(controls_.size());
    controls_.push_back(makeControl(definition, handle_, id));
    zOrder_.insert(zOrder_.begin(), id);
    return id;
}

int Panel::addControl(const ControlDefinition &definition)
{
    const int id = appendControl(definition);
    if (built_) {
        control(id)->build(content_);
        restack();
        applySize();
    }
    return id;
}

void Panel::loadControls(const std::vector<ControlDefinition> &definitions)
{
    for (const ControlDefinition &definition : definitions)
        appendControl(definition);
    std::stable_sort(zOrder_.begin(), zOrder_.end(), [this](int a, int b) {
        return layerOf(control(a)->kind()) > layerOf(control(b)->kind());
    });
}

void Panel::restack()
{
    if (!built_)
        return;
    for (auto id = zOrder_.rbegin(); id != zOrder_.rend(); ++id) {
        const Control *control = this->control(*id);
        if (control->widget())
            control->widget()->raise();
        if (control->labelWidget())
            control->labelWidget()->raise();
    }
}

void Panel::addMenus(int menuBar, const std::vector<MenuItemDefinition> &menus)
{
    auto *bar = this->menuBar();
    menuBar_ = menuBar;
    const auto addCommand = [this, menuBar](auto *owner, const MenuItemDefinition &item) {
        QAction *action = owner->addAction(QString::fromStdString(item.text));
        menuItems_[item.id] = action;
        action->setEnabled(!item.dimmed);
        if (!item.shortcut.empty())
            action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        connect(action, &QAction::triggered, this, [this, menuBar, id = item.id, name = item.callback] {
            if (const MenuCallback callback = findMenuCallback(name))
                callback(menuBar, id, nullptr, handle_);
        });
    };
    for (const MenuItemDefinition &entry : menus) {
        if (entry.items.empty()) {
            addCommand(bar, entry);
            continue;
        }
        QMenu *menu = bar->addMenu(QString::fromStdString(entry.text));
        for (const MenuItemDefinition &item : entry.items)
            addCommand(menu, item);
    }
    applySize();
}

void Panel::addStatusStrip()
{
    if (stateText_)
        return;
    stateText_ = new StateLabel(this);
    stateText_->setObjectName("statusState");
    statusBar()->setObjectName("statusStrip");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(stateText_);
    connect(statusBar(), &QStatusBar::messageChanged, this, &Panel::giveMessageItsRoom);
    applySize();
}

// A message stands whole at the strip's left: the state text at its right
// is narrowed to what the message leaves, and widened again once the message
// has gone.
void Panel::giveMessageItsRoom(const QString &message)
{
    if (message.isEmpty()) {
        stateText_->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    constexpr int kGap = 24; // between the message and what stands right of it
    int others = kGap + statusBar()->fontMetrics().horizontalAdvance(message);
    for (const auto &[name, note] : statusNotes_)
        others += note->sizeHint().width();
    stateText_->setMaximumWidth(std::max(0, statusBar()->contentsRect().width() - others));
}

void Panel::setStatusText(const std::string &text)
{
    if (!stateText_)
        return;
    stateText_->setText(QString::fromStdString(text));
    stateText_->setToolTip(stateText_->text());
}

void Panel::showMessage(const std::string &text)
{
    if (stateText_)
        statusBar()->showMessage(QString::fromStdString(text), kMessageMilliseconds);
}

void Panel::setStatusNote(const std::string &name, const std::string &text)
{
    if (!stateText_)
        return;
    QLabel *&note = statusNotes_[name];
    if (text.empty()) {
        delete note;
        statusNotes_.erase(name);
        return;
    }
    if (!note) {
        note = new QLabel(this);
        note->setObjectName("statusNote");
        statusBar()->insertPermanentWidget(0, note);
    }
    note->setText(QString::fromStdString(text));
}

bool Panel::setMenuItemDimmed(int menuBar, int item, bool dimmed)
{
    const auto found = menuItems_.find(item);
    if (menuBar != menuBar_ || found == menuItems_.end())
        return false;
    found->second->setEnabled(!dimmed);
    return true;
}

Panel *Panel::parentPanel() const
{
    return qobject_cast<Panel *>(parentWidget());
}

void Panel::pressCloseControl()
{
    const Control *close = control(closeControl_);
    auto *button = close ? qobject_cast<QAbstractButton *>(close->widget()) : nullptr;
    if (button && button->isVisible() && button->isEnabled() && !dimmed_)
        button->click();
}

void Panel::applySize()
{
    // The content keeps the panel's stored height and scrolls when the panel
    // is made lower; its width shrinks to what the controls need when the
    // panel is made narrower, so that only the height scrolls.
    int needed = 0;
    for (const auto &control : controls_) {
        if (control->widget())
            needed = std::max(needed, control->widget()->geometry().right() + 1);
        if (control->labelWidget())
            needed = std::max(needed, control->labelWidget()->geometry().right() + 1);
    }
    content_->setMinimumSize(std::min(needed, contentWidth_), contentHeight_);
    const int menuHeight = QMainWindow::menuWidget() ? QMainWindow::menuWidget()->sizeHint().height() : 0;
    const int stripHeight = stateText_ ? statusBar()->sizeHint().height() : 0;
    setFixedSize(width_, height_ + menuHeight + stripHeight);
}

int Panel::setAttribute(PanelAttr attr, int value)
{
    switch (attr) {
    case ATTR_PANEL_HEIGHT:
        if (value < 0)
            return -1;
        height_ = value;
        applySize();
        return 0;
    case ATTR_PANEL_WIDTH:
        if (value < 0)
            return -1;
        width_ = value;
        applySize();
        return 0;
    case ATTR_PANEL_TOP:
        programTop_ = value;
        move(x(), value);
        return 0;
    case ATTR_PANEL_LEFT:
        programLeft_ = value;
        move(value, y());
        return 0;
    case ATTR_PANEL_DIMMED:
        dimmed_ = value != 0;
        scroll_->setEnabled(!dimmed_);
        if (QMainWindow::menuWidget())
            QMainWindow::menuWidget()->setEnabled(!dimmed_);
        return 0;
    case ATTR_PANEL_VISIBLE:
        if (value) {
            show();
            raise();
        } else {
            hide();
        }
        return 0;
    case ATTR_PANEL_CLOSE_CTRL:
        closeControl_ = value;
        if (closeControl_ > 0 && !escape_) {
            escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
            escape_->setContext(Qt::WindowShortcut);
            connect(escape_, &QShortcut::activated, this, &Panel::pressCloseControl);
        }
        return 0;
    }
    return -1;
}

int Panel::attribute(PanelAttr attr, int *value) const
{
    switch (attr) {
    case ATTR_PANEL_HEIGHT:
        *value = height_;
        return 0;
    case ATTR_PANEL_WIDTH:
        *value = width_;
        return 0;
    case ATTR_PANEL_TOP:
        *value = y();
        return 0;
    case ATTR_PANEL_LEFT:
        *value = x();
        return 0;
    case ATTR_PANEL_DIMMED:
        *value = dimmed_ ? 1 : 0;
        return 0;
    case ATTR_PANEL_VISIBLE:
        *value = isVisible() ? 1 : 0;
        return 0;
    case ATTR_PANEL_CLOSE_CTRL:
        *value = closeControl_;
        return 0;
    }
    return -1;
}

int Panel::setZPlanePosition(int id, int position)
{
    const auto found = std::find(zOrder_.begin(), zOrder_.end(), id);
    if (found == zOrder_.end() || position < 0)
        return -1;
    zOrder_.erase(found);
    const auto at = std::min(static_cast<size_t>(position), zOrder_.size());
    zOrder_.insert(zOrder_.begin() + static_cast<std::ptrdiff_t>(at), id);
    restack();
    return 0;
}

int Panel::zPlanePosition(int id, int *position) const
{
    const auto found = std::find(zOrder_.begin(), zOrder_.end(), id);
    if (found == zOrder_.end())
        return -1;
    *position = static_cast<int>(found - zOrder_.begin());
    return 0;
}

void Panel::retire()
{
    for (const auto &control : controls_)
        control->retire();
}

void Panel::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (const PanelCloseHandler handler = panelCloseHandler())
        handler(handle_);
    else
        hide();
}

} // namespace ui
