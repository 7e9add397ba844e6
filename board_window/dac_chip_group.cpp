#include "board_window/dac_chip_group.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "board_window/lamp.h"
#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr int kOutputsPerChip = 8;
constexpr int kLargestCode = 4095;
constexpr int kBarHeight = 12;
constexpr int kBarWidth = 160;
constexpr int kLampSpacing = 6;
const QColor kSetUpColour(0x2E, 0xB8, 0x4B);

enum Column { ChannelColumn, OutputColumn, CodeColumn, BarColumn };

QString codeText(int code)
{
    const QString hex = QString::number(code, 16).toUpper().rightJustified(3, '0');
    return QString("%1  0x%2").arg(code, 4).arg(hex);
}

} // namespace

DacChipGroup::DacChipGroup(int chip, QWidget *parent)
    : QGroupBox(
          tr("DAC %1: channels %2-%3").arg(chip).arg(chip * kOutputsPerChip).arg(chip * kOutputsPerChip + 7),
          parent),
      chip_(chip), setUpLamp_(new Lamp(kSetUpColour, this)), setUpText_(new QLabel(this))
{
    setObjectName(QString("dacChip%1").arg(chip));
    setUpLamp_->setObjectName(QString("dacSetUp%1").arg(chip));
    setUpText_->setObjectName(QString("dacSetUpText%1").arg(chip));

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    auto *setUpRow = new QHBoxLayout;
    setUpRow->setSpacing(kLampSpacing);
    setUpRow->addWidget(setUpLamp_);
    setUpRow->addWidget(setUpText_, 1);
    grid->addLayout(setUpRow, 0, 0, 1, BarColumn + 1);
    const QStringList headings = {tr("Channel"), tr("Output"), tr("Code"), QString()};
    for (int column = 0; column < headings.size(); ++column)
        grid->addWidget(new QLabel(QString("<i>%1</i>").arg(headings[column]), this), 1, column);
    for (int output = 0; output < kOutputsPerChip; ++output)
        addChannelRow(output);
    grid->setColumnStretch(BarColumn, 1);
}

void DacChipGroup::addChannelRow(int output)
{
    const int channel = chip_ * kOutputsPerChip + output;
    ChannelRow row{channel, new QLabel(this), new QProgressBar(this)};
    row.code->setObjectName(QString("dacCode%1").arg(channel));
    row.code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    row.bar->setObjectName(QString("dacBar%1").arg(channel));
    row.bar->setRange(0, kLargestCode);
    row.bar->setTextVisible(false);
    row.bar->setFixedHeight(kBarHeight);
    row.bar->setMinimumWidth(kBarWidth);

    auto *grid = static_cast<QGridLayout *>(layout());
    const int line = output + 2;
    grid->addWidget(new QLabel(QString::number(channel), this), line, ChannelColumn, Qt::AlignRight);
    grid->addWidget(new QLabel(QString::number(output), this), line, OutputColumn, Qt::AlignRight);
    grid->addWidget(row.code, line, CodeColumn);
    grid->addWidget(row.bar, line, BarColumn);
    rows_.push_back(row);
}

void DacChipGroup::refresh()
{
    const vboard::VirtualBoard &board = vboard::boardInUse();
    const bool setUp = board.dacSetUp(chip_);
    setUpLamp_->setOn(setUp);
    setUpText_->setText(setUp ? tr("Set up") : tr("Waiting for its set-up words"));
    for (const ChannelRow &row : rows_) {
        const int code = board.dacCode(row.channel);
        row.code->setText(codeText(code));
        row.bar->setValue(code);
    }
}

} // namespace board_window
