#include "board_window/counters_section.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>

namespace board_window
{

CountersSection::CountersSection(QWidget *parent) : QGroupBox(tr("Bus counters"), parent)
{
    const struct {
        const char *objectName;
        QString caption;
        uint64_t vboard::Counters::*field;
        QString meaning;
    } rows[] = {
        {"dacWordsCounter", tr("DAC words"), &vboard::Counters::dacWords,
         tr("16-bit words either DAC completed")},
        {"registerLoadsCounter", tr("Register loads"), &vboard::Counters::registerLoads,
         tr("32-bit words the control register latched")},
        {"adcConversionsCounter", tr("ADC conversions"), &vboard::Counters::adcConversions,
         tr("conversions the ADC started")},
        {"malformedFramesCounter", tr("Malformed frames"), &vboard::Counters::malformedFrames,
         tr("register frames that ended after a number of bits other than 32 and latched nothing")},
    };
    auto *form = new QFormLayout(this);
    for (const auto &row : rows) {
        auto *value = new QLabel(this);
        value->setObjectName(row.objectName);
        value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setToolTip(row.meaning);
        form->addRow(row.caption, value);
        counters_.push_back({value, row.field});
    }
}

void CountersSection::refresh()
{
    const vboard::Counters counts = vboard::boardInUse().counters();
    for (const Counter &counter : counters_)
        counter.value->setText(QString::number(counts.*(counter.field)));
}

} // namespace board_window
