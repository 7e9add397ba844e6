#include "board_window/plug_section.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "board_window/focus_only_input.h"
#include "board_window/lamp.h"
#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

// The descriptions the program takes for a board; any other text is listed
// but not taken.
const QStringList kAcceptedDescriptions = {"VORX_4270-EV", "VORX_4271-EV", "ZUV-0001"};
const QColor kPluggedColour(0x2E, 0xB8, 0x4B);

bool boardPluggedIn()
{
    const vboard::VirtualBoard &board = vboard::boardInUse();
    return board.enabled() && board.plugged();
}

} // namespace

PlugSection::PlugSection(QWidget *parent)
    : QGroupBox(tr("USB plug"), parent), lamp_(new Lamp(kPluggedColour, this)), state_(new QLabel(this)),
      plugButton_(new QPushButton(this)), description_(new QComboBox(this)), serialNumber_(new QLabel(this))
{
    serialNumber_->setObjectName("serialNumberLabel");
    lamp_->setObjectName("plugLamp");
    plugButton_->setObjectName("plugButton");
    description_->setObjectName("descriptionBox");
    changeOnlyWithFocus(description_);
    description_->setEditable(true);
    description_->addItems(kAcceptedDescriptions);
    description_->setInsertPolicy(QComboBox::NoInsert);
    description_->setToolTip(
        tr("What the board's FTDI chip reports; change it while the board is unplugged"));
    plugButton_->setMinimumWidth(plugButton_->fontMetrics().horizontalAdvance("Unplug") * 2);

    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(lamp_);
    stateRow->addWidget(state_, 1);
    stateRow->addWidget(plugButton_);
    auto *form = new QFormLayout(this);
    form->addRow(stateRow);
    form->addRow(tr("Description"), description_);
    form->addRow(tr("Serial number"), serialNumber_);

    connect(plugButton_, &QPushButton::clicked, this, &PlugSection::togglePlug);
    connect(description_, &QComboBox::currentTextChanged, this, &PlugSection::describeAs);
}

void PlugSection::refresh()
{
    const bool plugged = boardPluggedIn();
    lamp_->setOn(plugged);
    state_->setText(plugged ? tr("Plugged in") : tr("Unplugged"));
    plugButton_->setText(plugged ? tr("Unplug") : tr("Plug"));
    description_->setEnabled(!plugged);
    serialNumber_->setText(QString::fromStdString(vboard::boardInUse().serialNumber()));
    const QString description = QString::fromStdString(vboard::boardInUse().description());
    if (description_->currentText() != description) {
        const QSignalBlocker quiet(description_);
        description_->setCurrentText(description);
    }
}

void PlugSection::togglePlug()
{
    vboard::VirtualBoard &board = vboard::boardInUse();
    if (boardPluggedIn())
        board.unplug();
    else
        // Plugs in and powers up with it, under the serial number it has.
        board.enable(description_->currentText().toStdString(), board.serialNumber());
    refresh();
}

void PlugSection::describeAs(const QString &description)
{
    if (!boardPluggedIn())
        vboard::boardInUse().setDescription(description.toStdString());
}

} // namespace board_window
