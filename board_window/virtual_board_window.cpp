#include "board_window/virtual_board_window.h"

#include <QGridLayout>
#include <QLabel>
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

VirtualBoardWindow::VirtualBoardWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), plug_(new PlugSection(this)), adcInputs_(new AdcInputsSection(this)),
      counters_(new CountersSection(this)), dac0_(new DacChipGroup(0, this)),
      dac1_(new DacChipGroup(1, this)), register_(new ControlRegisterSection(this))
{
    setWindowTitle(tr("Virtual evaluation board"));
    setObjectName("virtualBoardWindow");

    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(plug_);
    leftColumn->addWidget(adcInputs_);
    leftColumn->addWidget(counters_);
    leftColumn->addStretch(1);
    auto *dacColumn = new QVBoxLayout;
    dacColumn->addWidget(dac0_);
    dacColumn->addWidget(dac1_);
    dacColumn->addStretch(1);
    auto *caption =
        new QLabel(tr("The board the program is talking to. Pull its plug or change its inputs here, and "
                      "watch its chips take what the program sends."),
                   this);
    caption->setForegroundRole(QPalette::PlaceholderText);
    auto *layout = new QGridLayout(this);
    layout->addWidget(caption, 0, 0, 1, 3);
    layout->addLayout(leftColumn, 1, 0);
    layout->addLayout(dacColumn, 1, 1);
    layout->addWidget(register_, 1, 2, Qt::AlignTop);

    shownChange_ = vboard::board().changeCount();
    refresh();
    refreshTimer_.setInterval(kRefreshMilliseconds);
    connect(&refreshTimer_, &QTimer::timeout, this, &VirtualBoardWindow::followBoard);
    refreshTimer_.start();
}

void VirtualBoardWindow::followBoard()
{
    const uint64_t change = vboard::board().changeCount();
    if (change == shownChange_)
        return;
    shownChange_ = change;
    refresh();
}

void VirtualBoardWindow::refresh()
{
    // While unplugged the chips are shown as they were when the plug was pulled, dimmed.
    const bool pluggedIn = vboard::board().enabled() && vboard::board().plugged();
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
