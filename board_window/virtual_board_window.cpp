#include "board_window/virtual_board_window.h"

#include <QGridLayout>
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
    auto *layout = new QGridLayout(this);
    layout->addLayout(leftColumn, 0, 0);
    layout->addLayout(dacColumn, 0, 1);
    layout->addWidget(register_, 0, 2, Qt::AlignTop);

    shownChange_ = vboard::board().changeCount();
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
    plug_->refresh();
    adcInputs_->refresh();
    counters_->refresh();
    dac0_->refresh();
    dac1_->refresh();
    register_->refresh();
}

} // namespace board_window
