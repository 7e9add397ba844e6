/*
 * Builds the window's fields, turns them into a Plan and shows the run that comes of it. Control
 * passes from the Start button through planOfFields() to run_.start(), and comes back through the
 * one callback given to run_.setChanged(), which calls showRun() and, from there, showRows(). The
 * button handlers therefore change the run and leave the display to that callback. Refusals, file
 * notices and the run's own message share one label, each replacing the last. The run is held by
 * reference and has to outlive the window.
 */
#include "sweep/sweep_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "sweep/sweep_files.h"
#include "sweep/sweep_plot.h"
#include "ui/file_types.h"
#include "ui/toolkit.h"
#include "ui/window_placement.h"

namespace sweep
{
namespace
{

constexpr const char *kTitle = "Sweep";
constexpr double kWidestValue = 1000.0;
constexpr int kDecimals = 4;

QDoubleSpinBox *valueField(QWidget *parent)
{
    auto *field = new QDoubleSpinBox(parent);
    field->setRange(-kWidestValue, kWidestValue);
    field->setDecimals(kDecimals);
    field->setSingleStep(0.01);
    return field;
}

// Hours are neither padded nor wrapped at a day, minutes and seconds take two digits: 3725 s gives
// 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "1:02:05".
QString durationText(std::chrono::seconds left)
{
    const long s = static_cast<long>(left.count());
    return QString("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QChar('0'))
        .arg(s % 60, 2, 10, QChar('0'));
}

// Leaves out Qt::ItemIsEditable, so results can be selected but not typed over. The table takes
// ownership of the item once setItem() gets it.
QTableWidgetItem *cell(const std::string &text)
{
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

std::string fixed(double value, int decimals)
{
    // Negative zero compares equal to 0.0 and is replaced by it, which keeps a minus sign off a
    // zero reading.
    return QString::number(value == 0.0 ? 0.0 : value, 'f', decimals).toStdString();
}

} // namespace

QString sweepSpanText(const SweepRun &run)
{
    const std::vector<Row> &rows = run.rows();
    // The ending depends on the end reason alone: until the run has one, the text says "running".
    // The span takes the first and last rows in row order, not the smallest and largest value.
    const std::string ending = run.endReason() ? "ended: " + endReasonText(*run.endReason()) : "running";
    const std::string span = rows.empty()
                                 ? std::string("no step")
                                 : valueText(rows.front().value) + " to " + valueText(rows.back().value);
    return QString::fromStdString(span + ", " + std::to_string(run.stepsDone()) + " of " +
                                  std::to_string(run.stepCount()) + " steps, " + ending);
}

SweepWindow::SweepWindow(SweepRun &run, QWidget *parent) : QWidget(parent, Qt::Window), run_(run)
{
    setWindowTitle(kTitle);
    setObjectName("sweepWindow");
    auto *left = new QVBoxLayout;
    left->addWidget(buildSettings());
    left->addWidget(buildRunControls());
    left->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buildResults(), 1);
    resize(1000, 600);
    ui::placement::placeAndKeep(this, "SweepWindow");
    // The widgets exist only after the three build methods, so the first fill comes here. Both
    // combo boxes were filled before their signals were connected, so neither handler has run yet
    // for the initial choice.
    controlChosen();
    showSpacing();
    run_.setChanged([this] { showRun(); });
    // Shows the state the run is in already, without waiting for its next change.
    showRun();
}

QWidget *SweepWindow::buildSettings()
{
    auto *box = new QGroupBox("What to sweep", this);
    auto *form = new QFormLayout(box);
    control_ = new QComboBox(box);
    // The visible text is for reading only; the control's name goes along as item data, and
    // chooseControl(), controlChosen() and planOfFields() go by that. The labels are copied here
    // once, so the panels they are read from must be loaded before the window is built.
    for (const SweptControl &control : sweptControls())
        control_->addItem(QString::fromStdString(control.label + "  (" + control.name + ")"),
                          QString::fromStdString(control.name));
    connect(control_, &QComboBox::currentIndexChanged, this, [this] { controlChosen(); });
    form->addRow("&Control:", control_);

    spacing_ = new QComboBox(box);
    // The position in this list is cast to Spacing, so the order must follow the enumerators. The
    // items are added before connecting, since the first one changes the index and showSpacing()
    // would then reach fields that are still null.
    spacing_->addItems({"Start, stop and step", "Start, stop and points", "List of values"});
    connect(spacing_, &QComboBox::currentIndexChanged, this, [this] { showSpacing(); });
    form->addRow("&Values:", spacing_);
    start_ = valueField(box);
    form->addRow("St&art:", start_);
    stop_ = valueField(box);
    form->addRow("St&op:", stop_);
    step_ = valueField(box);
    form->addRow("Ste&p:", step_);
    points_ = new QSpinBox(box);
    points_->setRange(2, static_cast<int>(kMostValues));
    points_->setValue(11);
    form->addRow("P&oints:", points_);

    auto *listRow = new QHBoxLayout;
    list_ = new QLineEdit(box);
    list_->setPlaceholderText("0.1, 0.2, 0.3");
    readList_ = new QPushButton("Read &File...", box);
    connect(readList_, &QPushButton::clicked, this, [this] { readListFile(); });
    listRow->addWidget(list_, 1);
    listRow->addWidget(readList_);
    // The row's field is a layout, for which the form sets no buddy; setting it by hand makes the
    // label's shortcut reach the line edit.
    auto *listLabel = new QLabel("&List:", box);
    listLabel->setBuddy(list_);
    form->addRow(listLabel, listRow);

    dwell_ = new QDoubleSpinBox(box);
    dwell_->setRange(0.0, kLongestDwellSeconds);
    dwell_->setDecimals(1);
    dwell_->setSuffix(" s");
    dwell_->setToolTip("The least time each step holds; each step takes at least one fresh read-back");
    form->addRow("&Dwell:", dwell_);
    count_ = new QSpinBox(box);
    count_->setRange(1, kMostRepeats);
    form->addRow("Co&unt:", count_);
    direction_ = new QComboBox(box);
    // This list and the one below are cast by position to Direction and After, so reordering or
    // inserting an item means changing the enum alike.
    direction_->addItems({"Up", "Down", "Up then down"});
    form->addRow("D&irection:", direction_);
    after_ = new QComboBox(box);
    after_->addItems({"Back to the value before", "Stay at the last value"});
    form->addRow("After the s&weep:", after_);
    return box;
}

QWidget *SweepWindow::buildRunControls()
{
    auto *box = new QGroupBox("Run", this);
    auto *column = new QVBoxLayout(box);
    auto *buttons = new QHBoxLayout;
    startButton_ = new QPushButton("&Start", box);
    pauseButton_ = new QPushButton("Pa&use", box);
    stopButton_ = new QPushButton("S&top", box);
    connect(startButton_, &QPushButton::clicked, this, [this] { startSweep(); });
    connect(pauseButton_, &QPushButton::clicked, this, [this] { pauseOrResume(); });
    connect(stopButton_, &QPushButton::clicked, this, [this] { run_.stop(); });
    buttons->addWidget(startButton_);
    buttons->addWidget(pauseButton_);
    buttons->addWidget(stopButton_);
    column->addLayout(buttons);
    progress_ = new QProgressBar(box);
    progress_->setFormat("%v of %m steps");
    column->addWidget(progress_);
    timeLeft_ = new QLabel(box);
    column->addWidget(timeLeft_);
    message_ = new QLabel(box);
    message_->setWordWrap(true);
    message_->setMinimumWidth(320);
    column->addWidget(message_);
    return box;
}

QWidget *SweepWindow::buildResults()
{
    auto *area = new QWidget(this);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    results_ = new QTabWidget(area);
    // Starts with no rows and no header texts: one heading is the swept control's label, which
    // showRows() sets when a sweep's results first appear.
    table_ = new QTableWidget(0, 6, results_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    results_->addTab(table_, "&Table");
    plot_ = new SweepPlot(results_);
    results_->addTab(plot_, "&X/Y Plot");
    column->addWidget(results_, 1);
    auto *buttons = new QHBoxLayout;
    saveButton_ = new QPushButton("Save &Results...", area);
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveResults(); });
    exportPlotButton_ = new QPushButton("Export &Plot...", area);
    connect(exportPlotButton_, &QPushButton::clicked, this, [this] { exportPlot(); });
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(exportPlotButton_);
    column->addLayout(buttons);
    return area;
}

// Start and stop serve both the step and the points spacing; the list field and its file button
// serve the list alone. Disabled fields keep their contents, so switching back restores them.
void SweepWindow::showSpacing()
{
    const auto spacing = static_cast<Spacing>(spacing_->currentIndex());
    start_->setEnabled(spacing != Spacing::List);
    stop_->setEnabled(spacing != Spacing::List);
    step_->setEnabled(spacing == Spacing::Step);
    points_->setEnabled(spacing == Spacing::Points);
    list_->setEnabled(spacing == Spacing::List);
    readList_->setEnabled(spacing == Spacing::List);
}

// Setting the index is enough to fill the fields, as its change signal runs controlChosen(). A
// name not in the list gives -1 and leaves the choice as it is.
void SweepWindow::chooseControl(const std::string &name)
{
    const int index = control_->findData(QString::fromStdString(name));
    if (index >= 0)
        control_->setCurrentIndex(index);
}

// The fields start at the control's whole range, in its own increment.
void SweepWindow::controlChosen()
{
    const SweptControl *control = findSweptControl(control_->currentData().toString().toStdString());
    if (control == nullptr)
        return;
    const Range range = rangeNow(*control);
    // A switch keeps this 1.0, which with its range of 0 to 1 gives start 0, stop 1, step 1: its
    // two states. A slider's own increment replaces it.
    double increment = 1.0;
    if (control->kind == ControlKind::Slider)
        ui::getCtrlAttribute(*control->panel, control->control, ui::ATTR_INCR_VALUE, &increment);
    start_->setValue(range.minimum);
    stop_->setValue(range.maximum);
    step_->setValue(increment);
}

void SweepWindow::readListFile()
{
    std::string path;
    if (ui::fileSelectPopup("", "*.txt", "Read Values", ui::FileSelectMode::Load, &path) != 1)
        return;
    // With a single refusal nothing is taken over, and the list typed before stays in its field.
    const Values read = listFromFile(path);
    if (!read.refusals.empty()) {
        say(read.refusals);
        return;
    }
    // The values go into the list field as text, and planOfFields() parses that text at the start.
    // The user can thus edit them first, and later changes to the file have no effect.
    QStringList texts;
    for (const double value : read.values)
        texts << QString::fromStdString(valueText(value));
    list_->setText(texts.join(", "));
    say({"Read " + std::to_string(read.values.size()) + " values from " + ui::fileName(path)});
}

std::variant<Plan, std::vector<std::string>> SweepWindow::planOfFields() const
{
    Plan plan;
    plan.control = findSweptControl(control_->currentData().toString().toStdString());
    if (plan.control == nullptr)
        return std::vector<std::string>{"no control is chosen"};
    ValuesSpec spec{static_cast<Spacing>(spacing_->currentIndex()),
                    start_->value(),
                    stop_->value(),
                    step_->value(),
                    points_->value(),
                    {}};
    // The list text is parsed only for the list spacing, so leftover bad text in the disabled
    // field cannot refuse a start, stop and step sweep.
    if (spec.spacing == Spacing::List) {
        const Values typed = listFromText(list_->text().toStdString());
        if (!typed.refusals.empty())
            return typed.refusals;
        spec.list = typed.values;
    }
    // The range is asked for again rather than taken from the fields, because it can have moved
    // since the control was chosen: Tap 2's maximum follows the other taps.
    Values values = valuesOf(spec, *plan.control, rangeNow(*plan.control));
    if (!values.refusals.empty())
        return values.refusals;
    plan.values = std::move(values.values);
    plan.dwellSeconds = dwell_->value();
    plan.count = count_->value();
    plan.direction = static_cast<Direction>(direction_->currentIndex());
    plan.after = static_cast<After>(after_->currentIndex());
    return plan;
}

// Refusals can come from two places, the fields and the run itself, and both end up in the message
// label. A successful start says nothing here.
void SweepWindow::startSweep()
{
    const auto plan = planOfFields();
    if (const auto *refusals = std::get_if<std::vector<std::string>>(&plan)) {
        say(*refusals);
        return;
    }
    const std::vector<std::string> refusals = run_.start(std::get<Plan>(plan));
    if (!refusals.empty())
        say(refusals);
}

// One button does both, and showRun() sets its text by the same test for Paused. It is enabled
// only while running() holds, so running() has to be true for a paused sweep as well, or it could
// not be resumed.
void SweepWindow::pauseOrResume()
{
    if (run_.state() == State::Paused)
        run_.resume();
    else
        run_.pause();
}

void SweepWindow::say(const std::vector<std::string> &lines)
{
    QStringList texts;
    for (const std::string &line : lines)
        texts << QString::fromStdString(line);
    message_->setText(texts.join("\n"));
}

void SweepWindow::showRun()
{
    const bool running = run_.running();
    startButton_->setEnabled(!running);
    pauseButton_->setEnabled(running);
    pauseButton_->setText(run_.state() == State::Paused ? "Res&ume" : "Pa&use");
    stopButton_->setEnabled(running);
    // Saving waits for the end of the sweep, while the plot can be exported at any point after the
    // first start; its heading then says the sweep is still running.
    saveButton_->setEnabled(run_.state() == State::Ended);
    exportPlotButton_->setEnabled(run_.state() != State::Idle);
    // A maximum of 0 would make Qt show a busy bar that never settles, so a run without steps gets
    // the range 0 to 1.
    progress_->setRange(0, std::max(run_.stepCount(), 1));
    progress_->setValue(run_.stepsDone());
    const auto left = run_.timeLeft();
    timeLeft_->setText(left ? "Time left: " + durationText(*left) : QString());
    // While a sweep runs, even an empty message is shown, which clears old refusals. Otherwise an
    // empty one leaves the label alone, so that a refusal or a "Saved" notice survives later
    // refreshes.
    if (!run_.message().empty() || running)
        message_->setText(QString::fromStdString(run_.message()));
    showRows();
}

void SweepWindow::showRows()
{
    if (run_.state() == State::Idle)
        return;
    const std::vector<Row> &rows = run_.rows();
    // Tells a new sweep by another control, or by fewer rows than the table holds: with 11 rows
    // shown, a fresh run of the same control has 0 and clears them. shownSweep_ starts as nullptr,
    // so the first sweep gets its headings too. Comparing pointers works because sweptControls()
    // keeps its entries in place.
    if (shownSweep_ != run_.plan().control || static_cast<size_t>(table_->rowCount()) > rows.size()) {
        shownSweep_ = run_.plan().control;
        table_->setRowCount(0);
        const SweepIdentity &identity = run_.identity();
        table_->setHorizontalHeaderLabels({"Step", QString::fromStdString(identity.controlLabel), "Time (s)",
                                           "Die temperature (\u00b0C)", "Duty cycle 1", "Duty cycle 2"});
        plot_->beginSweep(identity);
    }
    // Adds only the rows not shown yet: with 11 in the table and 13 in the run, indexes 11 and 12.
    // Rows already shown are not written again, so a row must be final once the run lists it.
    for (size_t i = static_cast<size_t>(table_->rowCount()); i < rows.size(); ++i) {
        const Row &row = rows[i];
        const int at = static_cast<int>(i);
        table_->insertRow(at);
        table_->setItem(at, 0, cell(std::to_string(row.step)));
        table_->setItem(at, 1, cell(valueText(row.value)));
        table_->setItem(at, 2, cell(fixed(row.seconds, 3)));
        table_->setItem(at, 3, cell(fixed(row.reading.dieTemperature, 2)));
        table_->setItem(at, 4, cell(fixed(row.reading.dutyCycle1, 3)));
        table_->setItem(at, 5, cell(fixed(row.reading.dutyCycle2, 3)));
    }
    plot_->showRows(rows);
}

void SweepWindow::saveResults()
{
    std::string path;
    if (ui::fileSelectPopup("", "*.csv", "Save Sweep Results", ui::FileSelectMode::Save, &path) != 1)
        return;
    const SweepFileNames names = sweepFileNames(path);
    // An empty string means both files were written; otherwise it is the text for the popup.
    const std::string failure = writeSweepFiles(names, run_);
    if (!failure.empty()) {
        ui::messagePopup(kTitle, failure);
        return;
    }
    say({"Saved " + ui::fileName(names.csv) + " and " + ui::fileName(names.settings)});
}

void SweepWindow::exportPlot()
{
    std::string path;
    if (ui::fileSelectPopup("", "*.png", "Export Plot", ui::FileSelectMode::Save, &path) != 1)
        return;
    // The format is given explicitly, so the picture is a PNG whatever extension the chosen path
    // has.
    if (!plot_->headedPicture(run_.identity(), sweepSpanText(run_)).save(QString::fromStdString(path), "PNG"))
        ui::messagePopup(kTitle, "Unable to write the plot to " + path);
}

} // namespace sweep
