#include "board_window/control_register_section.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "board_window/lamp.h"
#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr int kBitsPerColumn = 16;
constexpr int kWordPointSize = 14;
constexpr int kWordSpacing = 12;
const QColor kBitSetColour(0xF2, 0xB0, 0x1E);

QString wordText(uint32_t word)
{
    return "0x" + QString::number(word, 16).toUpper().rightJustified(8, '0');
}

} // namespace

ControlRegisterSection::ControlRegisterSection(QWidget *parent)
    : QGroupBox(tr("Control register"), parent), word_(new QLabel(this))
{
    setObjectName("controlRegister");
    word_->setObjectName("registerWord");
    QFont wordFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    wordFont.setPointSize(kWordPointSize);
    wordFont.setBold(true);
    word_->setFont(wordFont);
    word_->setToolTip(tr("The word the register latched last"));

    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(24);
    auto *wordRow = new QHBoxLayout;
    wordRow->setSpacing(kWordSpacing);
    wordRow->addWidget(new QLabel(tr("Latched word"), this));
    wordRow->addWidget(word_, 1);
    grid->addLayout(wordRow, 0, 0, 1, 2);
    for (int bit = 0; bit < board::kRegisterBitCount; ++bit)
        grid->addWidget(bitRow(bit), 1 + bit % kBitsPerColumn, bit / kBitsPerColumn);
    grid->setRowStretch(1 + kBitsPerColumn, 1);
}

QWidget *ControlRegisterSection::bitRow(int bit)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    bits_[bit] = new Lamp(kBitSetColour, row);
    bits_[bit]->setObjectName(QString("registerBit%1").arg(bit));
    auto *number = new QLabel(QString::number(bit).rightJustified(2), row);
    number->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *name = new QLabel(board::kRegisterBits[bit].name, row);
    layout->addWidget(bits_[bit]);
    layout->addWidget(number);
    layout->addWidget(name, 1);
    row->setToolTip(board::kRegisterBits[bit].detail);
    return row;
}

void ControlRegisterSection::refresh()
{
    const uint32_t word = vboard::boardInUse().controlRegister();
    word_->setText(wordText(word));
    for (int bit = 0; bit < board::kRegisterBitCount; ++bit)
        bits_[bit]->setOn((word >> bit) & 1u);
}

} // namespace board_window
