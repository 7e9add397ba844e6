#include "board_window/virtual_board_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "board_window/adc_inputs_section.h"
#include "board_window/control_register_section.h"
#include "board_window/counters_section.h"
#include "board_window/dac_chip_group.h"
#include "board_window/plug_section.h"
#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr int kRefreshMilliseconds = 100;

} // namespace

VirtualBoardWindow::VirtualBoardWindow(QWidget *parent) : QWidget(parent, Qt::Window), parts_(new QWidget)
{
    setWindowTitle(tr("Virtual evaluation board"));
    setObjectName("virtualBoardWindow");

    plug_ = new PlugSection(parts_);
    adcInputs_ = new AdcInputsSection(parts_);
    counters_ = new CountersSection(parts_);
    dac0_ = new DacChipGroup(0, parts_);
    dac1_ = new DacChipGroup(1, parts_);
    register_ = new ControlRegisterSection(parts_);

    leftColumn_ = new QWidget(parts_);
    auto *left = new QVBoxLayout(leftColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(plug_);
    left->addWidget(adcInputs_);
    left->addWidget(counters_);
    left->addStretch(1);
    dacColumn_ = new QWidget(parts_);
    auto *dacs = new QVBoxLayout(dacColumn_);
    dacs->setContentsMargins(0, 0, 0, 0);
    dacs->addWidget(dac0_);
    dacs->addWidget(dac1_);
    dacs->addStretch(1);
    caption_ = new QLabel(tr("The board the program is talking to. Pull its plug or change its inputs here, "
                             "and watch its chips take what the program sends."),
                          parts_);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    grid_ = new QGridLayout(parts_);
    arrange(true);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("boardScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(parts_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    shownBoard_ = &vboard::boardInUse();
    shownChange_ = shownBoard_->changeCount();
    refresh();
    refreshTimer_.setInterval(kRefreshMilliseconds);
    connect(&refreshTimer_, &QTimer::timeout, this, &VirtualBoardWindow::followBoard);
    refreshTimer_.start();
}

QSize VirtualBoardWindow::wideSize() const
{
    return parts_->sizeHint();
}

void VirtualBoardWindow::arrange(bool wide)
{
    for (QWidget *part : std::initializer_list<QWidget *>{caption_, leftColumn_, dacColumn_, register_})
        grid_->removeWidget(part);
    caption_->setWordWrap(!wide);
    if (wide) {
        grid_->addWidget(caption_, 0, 0, 1, 3);
        grid_->addWidget(leftColumn_, 1, 0);
        grid_->addWidget(dacColumn_, 1, 1);
        grid_->addWidget(register_, 1, 2, Qt::AlignTop);
    } else {
        grid_->addWidget(caption_, 0, 0);
        grid_->addWidget(leftColumn_, 1, 0);
        grid_->addWidget(dacColumn_, 2, 0);
        grid_->addWidget(register_, 3, 0, Qt::AlignTop);
    }
}

void VirtualBoardWindow::followBoard()
{
    const vboard::VirtualBoard *board = &vboard::boardInUse();
    const uint64_t change = board->changeCount();
    if (board == shownBoard_ && change == shownChange_)
        return;
    shownBoard_ = board;
    shownChange_ = change;
    refresh();
}

void VirtualBoardWindow::refresh()
{
    // While unplugged the chips are shown as they were when the plug was pulled, dimmed.
    const bool pluggedIn = vboard::boardInUse().enabled() && vboard::boardInUse().plugged();
    for (QWidget *chip : std::initializer_list<QWidget *>{dac0_, dac1_, register_})
        chip->setEnabled(pluggedIn);
    plug_->refresh();
    adcInputs_->refresh();
    counters_->refresh();
    dac0_->refresh();
    dac1_->refresh();
    register_->refresh();
}

} // namespace board_window
