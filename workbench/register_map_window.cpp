/*
 * Shows the control register and the DAC codes as the program holds them, and takes typed words or
 * field values for the register. The constructor builds both tabs with their table cells; a timer
 * then polls the program's state while the window is visible. A poll takes a snapshot and redraws
 * both tabs if it differs from the one shown. Entries from either input line end in enter, which
 * hands a whole word to enterRegisterWord, reports the outcome and redraws at once. The show
 * methods write into existing cells, so the tabs must be built before the first showState.
 */
#include "workbench/register_map_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/board/register_bits.h"
#include "src/app/register_image.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "ui/toolkit.h"
#include "ui/window_placement.h"
#include "workbench/register_entry.h"
#include "workbench/register_facts.h"
#include "workbench/register_fields.h"
#include "workbench/word_text.h"

namespace workbench
{
namespace
{

constexpr const char *kTitle = "Register Map";
constexpr int kRefreshMilliseconds = 100;
// Wide enough for every column and whole on a 1366 x 768 screen.
constexpr int kWidth = 1240;
constexpr int kHeight = 680;
constexpr int kLongestEntry = 64;
constexpr int kCellPadding = 12;

// The values are column indexes and must keep the order of kBitHeadings.
enum BitColumn {
    BitNumber,
    BitField,
    BitName,
    BitImage,
    BitLoaded,
    BitDefault,
    BitWriters,
    BitTwin,
    BitMeaning
};
enum DacColumn { DacChannelNumber, DacChipChannel, DacCode, DacHex, DacTaken, DacSliders };

const QStringList kBitHeadings = {"Bit",     "Field",      "Name", "Image",  "Loaded",
                                  "Default", "Written by", "Twin", "Meaning"};
const QStringList kDacHeadings = {"Channel", "DAC, channel", "Code", "Hex", "Taken", "Driven by"};

QString text(const std::string &words)
{
    return QString::fromStdString(words);
}

QString wordText(unsigned word)
{
    return text(hexText(word)) + "   " + text(binaryText(word));
}

// The table's row of a bit: bit 31 first, as the word is written.
int rowOfBit(int bit)
{
    // The mapping is its own inverse, so it also turns a row into a bit: with 32 bits, bit 31 is
    // row 0 and row 31 is bit 0.
    return board::kRegisterBitCount - 1 - bit;
}

QTableWidgetItem *cell(const QString &content)
{
    auto *item = new QTableWidgetItem(content);
    // Leaves out Qt::ItemIsEditable. The item has no owner yet; it belongs to the table once
    // setItem has taken it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidget *table(const QStringList &headings, int rows, QWidget *parent)
{
    auto *t = new QTableWidget(rows, static_cast<int>(headings.size()), parent);
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setWordWrap(false);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

QString sliderNames(const DacChannel &channel)
{
    QStringList names;
    for (const sliders::Slider *slider : channel.driven) {
        std::string label;
        ui::getCtrlAttribute(PANELMAIN, slider->control, ui::ATTR_LABEL_TEXT, &label);
        const QString header = slider->remoteHeader;
        // simplified() turns line breaks and runs of blanks in a label into single spaces; a
        // slider without a label goes by its remote header alone.
        names << (label.empty() ? header : text(label).simplified() + " (" + header + ")");
    }
    return names.isEmpty() ? "none" : names.join(", ");
}

} // namespace

RegisterMapWindow::RegisterMapWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kTitle);
    setObjectName("registerMapWindow");
    auto *tabs = new QTabWidget(this);
    tabs->addTab(buildRegisterTab(), "&Control register");
    tabs->addTab(buildDacTab(), "&DAC codes");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // Closing hides the window and so stops the timer; the object and its typed texts stay for the
    // next opening.
    new QShortcut(QKeySequence::Cancel, this, [this] { close(); });
    refresh_ = new QTimer(this);
    refresh_->setInterval(kRefreshMilliseconds);
    connect(refresh_, &QTimer::timeout, this, &RegisterMapWindow::showState);
    resize(kWidth, kHeight);
    // Comes after resize, because the place depends on the window's size, and in the constructor,
    // because placeAndKeep expects a window that is not yet shown.
    ui::placement::placeAndKeep(this, "RegisterMapWindow");
    showState();
}

QWidget *RegisterMapWindow::buildRegisterTab()
{
    auto *tab = new QWidget(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    imageText_ = new QLabel(tab);
    imageText_->setObjectName("imageText");
    loadedText_ = new QLabel(tab);
    loadedText_->setObjectName("loadedText");
    for (QLabel *label : {imageText_, loadedText_}) {
        label->setFont(fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto *words = new QGridLayout;
    words->addWidget(new QLabel("Image (what the next load sends):", tab), 0, 0);
    words->addWidget(imageText_, 0, 1);
    words->addWidget(new QLabel("Loaded into the chip:", tab), 1, 0);
    words->addWidget(loadedText_, 1, 1);
    words->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(words);
    layout->addWidget(buildEntries(tab));
    layout->addWidget(
        new QLabel("Bits in italics are derived from the taps: the next tap move rewrites them.", tab));
    bitTable_ = buildBitTable(tab);
    layout->addWidget(bitTable_, 1);
    bitDescription_ = new QLabel(tab);
    bitDescription_->setObjectName("bitDescription");
    bitDescription_->setWordWrap(true);
    bitDescription_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines, so that descriptions up to that length do not change the table's
    // height as the selection moves.
    bitDescription_->setMinimumHeight(3 * bitDescription_->fontMetrics().lineSpacing());
    bitDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(bitDescription_);
    // Connected before the first cell is made current, so that the description of bit 31 appears
    // at once; the label must exist by then too.
    connect(bitTable_, &QTableWidget::currentCellChanged, this,
            [this](int row) { bitDescription_->setText(text(descriptionOfBit(rowOfBit(row)))); });
    bitTable_->setCurrentCell(0, BitNumber);
    return tab;
}

QWidget *RegisterMapWindow::buildEntries(QWidget *parent)
{
    auto *entries = new QWidget(parent);
    wordEntry_ = new QLineEdit(entries);
    wordEntry_->setObjectName("wordEntry");
    wordEntry_->setPlaceholderText("e.g. 0x00000030, #H30 or 48");
    auto *applyWord = new QPushButton("Enter &word", entries);
    applyWord->setObjectName("enterWord");
    fieldChoice_ = new QComboBox(entries);
    fieldChoice_->setObjectName("fieldChoice");
    // Added in table order, so the choice's index is the field index that enterField uses. The
    // last bit is the lowest plus the width less one: 8 + 7 - 1 = 14 gives "bits 8-14".
    for (const RegisterField &field : kRegisterFields)
        fieldChoice_->addItem(QString("%1 (bits %2-%3)")
                                  .arg(field.name)
                                  .arg(field.lowestBit)
                                  .arg(field.lowestBit + field.width - 1));
    fieldEntry_ = new QLineEdit(entries);
    fieldEntry_->setObjectName("fieldEntry");
    fieldEntry_->setPlaceholderText("the field's value");
    auto *applyField = new QPushButton("Enter &field", entries);
    applyField->setObjectName("enterField");
    for (QLineEdit *entry : {wordEntry_, fieldEntry_})
        entry->setMaxLength(kLongestEntry);
    entryMessage_ = new QLabel(entries);
    entryMessage_->setObjectName("entryMessage");
    entryMessage_->setWordWrap(true);
    connect(applyWord, &QPushButton::clicked, this, &RegisterMapWindow::enterWord);
    connect(wordEntry_, &QLineEdit::returnPressed, this, &RegisterMapWindow::enterWord);
    connect(applyField, &QPushButton::clicked, this, &RegisterMapWindow::enterField);
    connect(fieldEntry_, &QLineEdit::returnPressed, this, &RegisterMapWindow::enterField);

    auto *grid = new QGridLayout(entries);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *wordLabel = new QLabel("Word:", entries);
    wordLabel->setBuddy(wordEntry_);
    grid->addWidget(wordLabel, 0, 0);
    grid->addWidget(wordEntry_, 0, 1, 1, 2);
    grid->addWidget(applyWord, 0, 3);
    auto *fieldLabel = new QLabel("Field:", entries);
    fieldLabel->setBuddy(fieldChoice_);
    grid->addWidget(fieldLabel, 1, 0);
    grid->addWidget(fieldChoice_, 1, 1);
    grid->addWidget(fieldEntry_, 1, 2);
    grid->addWidget(applyField, 1, 3);
    grid->addWidget(entryMessage_, 2, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    return entries;
}

QTableWidget *RegisterMapWindow::buildBitTable(QWidget *parent)
{
    QTableWidget *bits = table(kBitHeadings, board::kRegisterBitCount, parent);
    bits->setObjectName("bitTable");
    for (const RegisterField &field : kRegisterFields) {
        // The field's name sits in the row of its highest bit and spans downwards: bits 8 to 14
        // start at row 31 - 14 = 17 and cover rows 17 to 23.
        const int top = rowOfBit(field.lowestBit + field.width - 1);
        bits->setItem(top, BitField, cell(field.name));
        // Qt warns about a span of a single cell, so fields of one bit get none.
        if (field.width > 1)
            bits->setSpan(top, BitField, field.width, 1);
    }
    for (const board::RegisterBit &row : board::kRegisterBits) {
        const int at = rowOfBit(row.bit);
        bits->setItem(at, BitNumber, cell(QString::number(row.bit)));
        bits->setItem(at, BitName, cell(row.name));
        // Image and loaded stay empty until showBits, which sets the text of these items without
        // testing for null.
        bits->setItem(at, BitImage, cell(""));
        bits->setItem(at, BitLoaded, cell(""));
        // Default, writers and twin do not depend on the register's content, so they are filled in
        // once here and not polled; the panels must be loaded by now.
        bits->setItem(at, BitDefault, cell(QString::number(defaultOfBit(row.bit))));
        bits->setItem(at, BitWriters, cell(text(writersOfBit(row.bit))));
        bits->setItem(at, BitTwin, cell(text(twinOfBit(row.bit))));
        bits->setItem(at, BitMeaning, cell(row.meaning));
    }
    bits->resizeColumnsToContents();
    // A field's name spans its bits' rows, which sizing to contents passes over.
    int fieldWidth = bits->columnWidth(BitField);
    for (const RegisterField &field : kRegisterFields)
        fieldWidth = std::max(fieldWidth, bits->fontMetrics().horizontalAdvance(field.name) + kCellPadding);
    // Set after resizeColumnsToContents, which would otherwise overwrite it.
    bits->setColumnWidth(BitField, fieldWidth);
    bits->horizontalHeader()->setStretchLastSection(true);
    return bits;
}

QWidget *RegisterMapWindow::buildDacTab()
{
    auto *tab = new QWidget(this);
    linkText_ = new QLabel(tab);
    linkText_->setObjectName("linkText");
    linkText_->setWordWrap(true);
    dacTable_ = table(kDacHeadings, kDacChannels, tab);
    dacTable_->setObjectName("dacTable");
    for (int channel = 0; channel < kDacChannels; ++channel) {
        dacTable_->setItem(channel, DacChannelNumber, cell(QString::number(channel)));
        // Eight channels to a DAC: channel 11 reads "DAC 1, 3".
        dacTable_->setItem(channel, DacChipChannel,
                           cell(QString("DAC %1, %2").arg(channel / 8).arg(channel % 8)));
        for (const int column : {DacCode, DacHex, DacSliders, DacTaken})
            dacTable_->setItem(channel, column, cell(""));
    }
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(linkText_);
    layout->addWidget(dacTable_, 1);
    return tab;
}

RegisterMapWindow::State RegisterMapWindow::currentState()
{
    // Positional, so the values must follow the order of State's members; the codes start empty
    // and are filled in below. ChipVariant belongs to the snapshot because it decides which
    // sliders drive a channel, so a change of it alone also redraws.
    State state{AmpRegImage, loadedRegister(), derivedBits(), {}, boardTakesCodes(), ChipVariant};
    for (int channel = 0; channel < kDacChannels; ++channel)
        state.codes[channel] = dacChannel(channel).code;
    return state;
}

void RegisterMapWindow::showState()
{
    const State state = currentState();
    // An unchanged state ends here, so ten polls a second do not keep rewriting the cells and
    // resizing the columns.
    if (shown_ == state)
        return;
    showWords(state);
    showBits(state);
    showCodes(state);
    shown_ = state;
}

void RegisterMapWindow::showWords(const State &state)
{
    imageText_->setText(wordText(state.image));
    loadedText_->setText(state.loaded ? wordText(*state.loaded) : "nothing loaded since the program started");
}

void RegisterMapWindow::showBits(const State &state)
{
    for (int bit = 0; bit < board::kRegisterBitCount; ++bit) {
        const int at = rowOfBit(bit);
        bitTable_->item(at, BitImage)->setText(QString::number(reglayout::bitOf(state.image, bit) ? 1 : 0));
        // Before the first load there is no bit value to show, and a 0 would look like one.
        bitTable_->item(at, BitLoaded)
            ->setText(state.loaded ? QString::number(reglayout::bitOf(*state.loaded, bit) ? 1 : 0) : "-");
        for (int column = 0; column < bitTable_->columnCount(); ++column) {
            QTableWidgetItem *item = bitTable_->item(at, column);
            if (!item)
                continue; // covered by its field's span
            QFont font = item->font();
            // Set both ways on a redraw, since the pre-buffer bits leave the derived set when
            // their mode leaves AUTO. A spanning field name follows its top bit, which speaks for
            // the whole field: fieldsTileTheRegister asserts that a field's bits are derived
            // alike.
            font.setItalic(reglayout::bitOf(state.derived, bit));
            item->setFont(font);
        }
    }
}

void RegisterMapWindow::showCodes(const State &state)
{
    linkText_->setText(
        state.takesCodes ? "A board is present and the link is up: the chip holds the codes below."
                         : "No board, or the link is down: the chip has not taken these codes; they are sent "
                           "again when a board comes.");
    for (int channel = 0; channel < kDacChannels; ++channel) {
        const int code = state.codes[channel];
        dacTable_->item(channel, DacCode)->setText(QString::number(code));
        // Three hexadecimal digits hold the full range: 4095 is 0xFFF, and 48 is padded to 0x030.
        dacTable_->item(channel, DacHex)->setText(QString::asprintf("0x%03X", code));
        // Looked up anew, since the state carries the codes but not the sliders that drive them.
        dacTable_->item(channel, DacSliders)->setText(sliderNames(dacChannel(channel)));
        dacTable_->item(channel, DacTaken)->setText(state.takesCodes ? "yes" : "no");
    }
    dacTable_->resizeColumnsToContents();
    dacTable_->horizontalHeader()->setStretchLastSection(true);
}

void RegisterMapWindow::enterWord()
{
    const std::optional<unsigned> word = parseWord(wordEntry_->text().toStdString());
    if (!word) {
        entryMessage_->setText("Not a word: type it in decimal (48) or hexadecimal (0x30, #H30), at most "
                               "0xFFFFFFFF.");
        return;
    }
    enter(*word);
}

void RegisterMapWindow::enterField()
{
    const int field = fieldChoice_->currentIndex();
    const std::optional<unsigned> value = parseWord(fieldEntry_->text().toStdString());
    // Unreadable text and a value too large for the field both end as no word, and share the
    // message below.
    const std::optional<unsigned> word = value ? wordWithField(field, *value) : std::nullopt;
    if (!word) {
        const RegisterField &row = kRegisterFields.at(field);
        entryMessage_->setText(QString("%1 takes a value of 0 to %2, in decimal or hexadecimal.")
                                   .arg(row.name)
                                   .arg(fieldMask(row) >> row.lowestBit));
        return;
    }
    // The word's other bits come from the current image and so do not differ from it. A 1 typed
    // for a field that is not used fits its width, and is refused in enterRegisterWord instead.
    enter(*word);
}

void RegisterMapWindow::enter(unsigned word)
{
    const WordEntry entry = enterRegisterWord(word);
    QString message = entry.problem ? "Not entered as typed: " + text(*entry.problem) + "."
                                    : "Entered " + text(hexText(word)) + ", switch by switch.";
    if (entry.derivedChanged)
        message += " Derived bits it changed, which the next tap move rewrites: " +
                   text(bitNumbers(entry.derivedChanged)) + ".";
    entryMessage_->setText(message);
    showState();
}

void RegisterMapWindow::showEvent(QShowEvent *event)
{
    // The timer stands still while the window is hidden, so the cells may be out of date; this
    // refreshes them without waiting for the first tick.
    showState();
    refresh_->start();
    QWidget::showEvent(event);
}

void RegisterMapWindow::hideEvent(QHideEvent *event)
{
    // No polling while the result cannot be seen; showEvent starts it again.
    refresh_->stop();
    QWidget::hideEvent(event);
}

} // namespace workbench
