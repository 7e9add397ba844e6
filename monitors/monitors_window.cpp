#include "monitors/monitors_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "monitors/limits_in_force.h"
#include "monitors/readings_csv.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"
#include "ui/window_placement.h"

namespace monitors
{
namespace
{

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr seconds kDefaultSpan = minutes(10);
// Slices of time a span is cut into: one a second over the default span, and
// at most two points a slice (1200 a line) over 24 hours.
constexpr int kPlotSlices = 600;
constexpr const char *kTitle = "Monitors";
constexpr const char *kNoValue = "\u2014";
constexpr const char *kCrossedStyle = "color: red;";

double msecsOf(Clock::time_point time)
{
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

QDateTime dateTimeOf(Clock::time_point time)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecsOf(time)));
}

QString spanLength(seconds span)
{
    if (span < hours(1))
        return QString("%1 min").arg(std::chrono::duration_cast<minutes>(span).count());
    return QString("%1 h").arg(std::chrono::duration_cast<hours>(span).count());
}

QString readingText(double value, Reading reading)
{
    return QString::number(value, 'f', reading == Reading::DieTemperature ? 2 : 3);
}

QString statisticsText(const std::optional<TraceStatistics> &statistics, Reading reading)
{
    if (!statistics)
        return kNoValue;
    return QString("min %1  max %2\nmean %3  \u03c3 %4")
        .arg(readingText(statistics->minimum, reading), readingText(statistics->maximum, reading),
             readingText(statistics->mean, reading), readingText(statistics->deviation, reading));
}

QString latestValueText(const Sample &sample, Reading reading)
{
    if (!sample.boardConnected)
        return kNoValue;
    const double value = valueOf(sample, reading);
    return reading == Reading::DieTemperature ? QString::number(value, 'f', 2) + " \u00b0C"
                                              : QString::number(value, 'f', 3) + " V";
}

} // namespace

MonitorsWindow::MonitorsWindow(SampleRing &history, const NoteList &notes,
                               std::function<Clock::time_point()> clock, QWidget *parent)
    : QWidget(parent, Qt::Window), history_(history), notes_(notes), statistics_(history),
      clock_(std::move(clock))
{
    setWindowTitle(kTitle);
    setObjectName("monitorsWindow");
    buildChart();
    auto *plotAndValues = new QHBoxLayout;
    plotAndValues->addWidget(chartView_, 1);
    plotAndValues->addWidget(buildLatestValues());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    layout->addLayout(plotAndValues, 1);
    cursorLabel_ = new QLabel(this);
    cursorLabel_->setObjectName("cursor");
    layout->addWidget(cursorLabel_);
    chartView_->viewport()->setMouseTracking(true);
    chartView_->viewport()->installEventFilter(this);
    resize(960, 480);
    ui::placement::placeAndKeep(this, "MonitorsWindow");
    showLatest();
    redraw();
}

const std::vector<seconds> &MonitorsWindow::spans()
{
    static const std::vector<seconds> choice{minutes(1), minutes(5), minutes(10), minutes(30), hours(1),
                                             hours(3),   hours(6),   hours(12),   hours(24)};
    return choice;
}

QWidget *MonitorsWindow::buildControls()
{
    auto *controls = new QWidget(this);
    spanChoice_ = new QComboBox(controls);
    for (const seconds span : spans())
        spanChoice_->addItem(spanLength(span), static_cast<qlonglong>(span.count()));
    spanChoice_->setCurrentIndex(
        static_cast<int>(std::find(spans().begin(), spans().end(), kDefaultSpan) - spans().begin()));
    connect(spanChoice_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    auto *spanLabel = new QLabel("Span:", controls);
    spanLabel->setBuddy(spanChoice_);

    pauseButton_ = new QPushButton("Pause", controls);
    connect(pauseButton_, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    auto *clearButton = new QPushButton("Clear", controls);
    connect(clearButton, &QPushButton::clicked, this, &MonitorsWindow::clearHistory);
    auto *exportPlotButton = new QPushButton("Export Plot...", controls);
    connect(exportPlotButton, &QPushButton::clicked, this, &MonitorsWindow::exportPlot);
    auto *exportDataButton = new QPushButton("Export Data...", controls);
    connect(exportDataButton, &QPushButton::clicked, this, &MonitorsWindow::exportData);

    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(spanLabel);
    row->addWidget(spanChoice_);
    row->addWidget(pauseButton_);
    row->addWidget(clearButton);
    row->addStretch(1);
    row->addWidget(exportPlotButton);
    row->addWidget(exportDataButton);
    return controls;
}

void MonitorsWindow::buildChart()
{
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    timeAxis_ = new QDateTimeAxis(chart_);
    timeAxis_->setTickCount(7);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    temperatureAxis_ = new QValueAxis(chart_);
    temperatureAxis_->setTitleText("Die Temperature (\u00b0C)");
    chart_->addAxis(temperatureAxis_, Qt::AlignLeft);
    dutyCycleAxis_ = new QValueAxis(chart_);
    dutyCycleAxis_->setTitleText("Duty Cycle (V)");
    dutyCycleAxis_->setGridLineVisible(false); // the temperature axis draws the grid
    chart_->addAxis(dutyCycleAxis_, Qt::AlignRight);
    chartView_ = new QChartView(chart_, this);
    chartView_->setRenderHint(QPainter::Antialiasing);

    addTrace(Reading::DieTemperature, "Die Temperature", QColor(0xc0, 0x39, 0x2b), temperatureAxis_);
    addTrace(Reading::DutyCycle1, "Duty Cycle 1", QColor(0x1f, 0x6f, 0xb2), dutyCycleAxis_);
    addTrace(Reading::DutyCycle2, "Duty Cycle 2", QColor(0x1e, 0x8e, 0x3e), dutyCycleAxis_);
    temperatureAxis_->setTitleBrush(trace(Reading::DieTemperature).color);
    buildNoteMarks();
}

// A note is a triangle at the top of the plot, at its time.
void MonitorsWindow::buildNoteMarks()
{
    noteMarks_ = new QScatterSeries;
    noteMarks_->setName("Notes");
    noteMarks_->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    noteMarks_->setMarkerSize(12);
    noteMarks_->setColor(QColor(0x55, 0x55, 0x55));
    chart_->addSeries(noteMarks_);
    noteMarks_->attachAxis(timeAxis_);
    noteMarks_->attachAxis(temperatureAxis_);
}

void MonitorsWindow::drawNoteMarks()
{
    QList<QPointF> marks;
    for (const Note &note : notes_.all())
        if (note.time >= shownFrom_ && note.time <= shownTo_)
            marks.append(QPointF(dateTimeOf(note.time).toMSecsSinceEpoch(), temperatureAxis_->max()));
    noteMarks_->replace(marks);
}

void MonitorsWindow::showStatistics()
{
    if (span() != statisticsSpan_) {
        statistics_.restart();
        statisticsSpan_ = span();
    }
    statistics_.update(shownFrom_, shownTo_);
    for (Trace &trace : traces_)
        trace.statistics->setText(statisticsText(statistics_.of(trace.reading), trace.reading));
}

QString MonitorsWindow::statisticsShown(Reading reading) const
{
    return trace(reading).statistics->text();
}

bool MonitorsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chartView_->viewport() && event->type() == QEvent::MouseMove)
        showCursorAt(static_cast<QMouseEvent *>(event)->position());
    if (watched == chartView_->viewport() && event->type() == QEvent::Leave)
        cursorLabel_->clear();
    return QWidget::eventFilter(watched, event);
}

// The sample nearest the time under the pointer, its time and its readings.
void MonitorsWindow::showCursorAt(const QPointF &viewportPosition)
{
    const QPointF inChart = chart_->mapFromScene(chartView_->mapToScene(viewportPosition.toPoint()));
    if (!chart_->plotArea().contains(inChart) || history_.empty()) {
        cursorLabel_->clear();
        return;
    }
    const auto time = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(chart_->mapToValue(inChart, noteMarks_).x())));
    const Sample &sample = history_[nearestSample(time)];
    QString text = "Cursor " + dateTimeOf(sample.time).toString("yyyy-MM-dd HH:mm:ss");
    for (const Trace &trace : traces_)
        text += "   " + trace.name + " " + latestValueText(sample, trace.reading);
    cursorLabel_->setText(text);
}

std::size_t MonitorsWindow::nearestSample(Clock::time_point time) const
{
    std::size_t low = 0;
    std::size_t high = history_.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (history_[middle].time < time)
            low = middle + 1;
        else
            high = middle;
    }
    if (low > 0 && time - history_[low - 1].time < history_[low].time - time)
        return low - 1;
    return low;
}

QString MonitorsWindow::cursorText() const
{
    return cursorLabel_->text();
}

void MonitorsWindow::notesChanged()
{
    if (isVisible() && !paused_)
        redraw();
}

void MonitorsWindow::addTrace(Reading reading, const QString &name, const QColor &color, QValueAxis *axis)
{
    traces_.push_back(Trace{reading, name, color, axis, nullptr, nullptr, {}});
}

QWidget *MonitorsWindow::buildLatestValues()
{
    auto *box = new QGroupBox("Latest", this);
    auto *grid = new QGridLayout(box);
    QFont valueFont = box->font();
    valueFont.setBold(true);
    valueFont.setPointSizeF(valueFont.pointSizeF() * 1.3);
    int row = 0;
    for (Trace &trace : traces_) {
        auto *name = new QLabel(trace.name, box);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, trace.color);
        name->setPalette(palette);
        trace.latest = new QLabel(kNoValue, box);
        trace.latest->setFont(valueFont);
        trace.latest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        trace.latest->setMinimumWidth(trace.latest->fontMetrics().horizontalAdvance("-000.000 \u00b0C"));
        grid->addWidget(name, row, 0);
        grid->addWidget(trace.latest, row++, 1);
        trace.statistics = new QLabel(kNoValue, box);
        trace.statistics->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(trace.statistics, row++, 0, 1, 2);
    }
    grid->addWidget(new QLabel("Board", box), row, 0);
    boardLabel_ = new QLabel(box);
    boardLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(boardLabel_, row++, 1);
    grid->setRowStretch(row, 1);
    return box;
}

MonitorsWindow::Trace &MonitorsWindow::trace(Reading reading)
{
    return *std::find_if(traces_.begin(), traces_.end(),
                         [reading](const Trace &t) { return t.reading == reading; });
}

const MonitorsWindow::Trace &MonitorsWindow::trace(Reading reading) const
{
    return const_cast<MonitorsWindow *>(this)->trace(reading);
}

void MonitorsWindow::sampleAdded(const std::string &boardDescription)
{
    boardDescription_ = boardDescription;
    if (!isVisible())
        return;
    showLatest();
    if (!paused_)
        redraw();
}

void MonitorsWindow::setSpan(seconds span)
{
    const auto found = std::find(spans().begin(), spans().end(), span);
    if (found != spans().end())
        spanChoice_->setCurrentIndex(static_cast<int>(found - spans().begin()));
}

seconds MonitorsWindow::span() const
{
    return seconds(spanChoice_->currentData().toLongLong());
}

void MonitorsWindow::setPaused(bool paused)
{
    paused_ = paused;
    pauseButton_->setText(paused_ ? "Resume" : "Pause");
    if (!paused_)
        redraw();
}

void MonitorsWindow::clearHistory()
{
    history_.clear();
    statistics_.restart();
    showLatest();
    redraw();
}

void MonitorsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showLatest();
    if (!paused_)
        redraw();
}

void MonitorsWindow::redraw()
{
    // While paused the span keeps ending where the plot stopped.
    shownTo_ = paused_ ? shownTo_ : clock_();
    shownFrom_ = shownTo_ - span();
    showStatistics();
    std::vector<std::vector<PlotRun>> runs;
    for (const Trace &trace : traces_)
        runs.push_back(plotRuns(history_, trace.reading, shownFrom_, shownTo_, kPlotSlices));

    // Every change of an axis makes the chart work out each line's shape
    // again: empty the lines first, so that the shapes are worked out once,
    // when the new points go in.
    for (Trace &trace : traces_)
        for (QLineSeries *series : trace.series)
            series->clear();
    timeAxis_->setFormat(span() <= hours(1) ? "HH:mm:ss" : "HH:mm");
    timeAxis_->setRange(dateTimeOf(shownFrom_), dateTimeOf(shownTo_));
    fitValueAxis(temperatureAxis_, runs, 20.0, 80.0);
    fitValueAxis(dutyCycleAxis_, runs, -4.5, 0.5);
    for (std::size_t i = 0; i < traces_.size(); ++i)
        drawTrace(traces_[i], runs[i]);
    drawNoteMarks();
}

void MonitorsWindow::drawTrace(Trace &trace, const std::vector<PlotRun> &runs)
{
    while (trace.series.size() < runs.size()) {
        auto *series = new QLineSeries;
        series->setName(trace.name);
        series->setPen(QPen(trace.color, 2));
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(trace.axis);
        trace.series.push_back(series);
    }
    while (trace.series.size() > runs.size()) {
        chart_->removeSeries(trace.series.back());
        delete trace.series.back();
        trace.series.pop_back();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(runs[i].size()));
        for (const PlotPoint &point : runs[i])
            points.append(QPointF(point.msecsSinceEpoch, point.value));
        // A lone reading between gaps has no line to show it: mark it.
        trace.series[i]->setPointsVisible(points.size() == 1);
        trace.series[i]->replace(points);
    }
}

void MonitorsWindow::fitValueAxis(QValueAxis *axis, const std::vector<std::vector<PlotRun>> &runsOfTraces,
                                  double emptyLow, double emptyHigh)
{
    double low = INFINITY;
    double high = -INFINITY;
    for (std::size_t i = 0; i < traces_.size(); ++i) {
        if (traces_[i].axis != axis)
            continue;
        for (const PlotRun &run : runsOfTraces[i])
            for (const PlotPoint &point : run) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
    }
    if (low > high) {
        axis->setRange(emptyLow, emptyHigh);
        return;
    }
    // Keep a flat line off the edges, and a small wobble from filling the plot.
    const double minimumSpread = (emptyHigh - emptyLow) / 50.0;
    const double middle = (low + high) / 2.0;
    const double half = std::max(high - low, minimumSpread) / 2.0 * 1.1;
    axis->setRange(middle - half, middle + half);
    axis->applyNiceNumbers();
}

void MonitorsWindow::showLatest()
{
    for (Trace &trace : traces_) {
        trace.latest->setText(history_.empty() ? QString(kNoValue)
                                               : latestValueText(history_.latest(), trace.reading));
        trace.latest->setStyleSheet(limitCrossed(trace.reading) ? kCrossedStyle : "");
    }
    const bool connected = !history_.empty() && history_.latest().boardConnected;
    boardLabel_->setText(connected ? QString::fromStdString(boardDescription_) : QString("none"));
}

bool MonitorsWindow::shownAsCrossed(Reading reading) const
{
    return trace(reading).latest->styleSheet() == kCrossedStyle;
}

std::vector<QLineSeries *> MonitorsWindow::drawnSeries(Reading reading) const
{
    return trace(reading).series;
}

QString MonitorsWindow::latestText(Reading reading) const
{
    return trace(reading).latest->text();
}

std::string MonitorsWindow::plotData() const
{
    std::string text = plotDataHeader() + "\n";
    auto note = notes_.all().begin();
    const auto notesEnd = notes_.all().end();
    const auto writeNotesUntil = [&](Clock::time_point until) {
        for (; note != notesEnd && note->time <= until; ++note)
            if (note->time >= shownFrom_ && note->time <= shownTo_)
                text += plotNoteRow(note->time, note->text) + "\n";
    };
    for (std::size_t i = 0; i < history_.size(); ++i) {
        const Sample &sample = history_[i];
        writeNotesUntil(sample.time);
        if (sample.time >= shownFrom_ && sample.time <= shownTo_)
            text += plotDataRow(sample) + "\n";
    }
    writeNotesUntil(shownTo_);
    return text;
}

PlotHeading MonitorsWindow::plotHeading() const
{
    const bool connected = !history_.empty() && history_.latest().boardConnected;
    PlotHeading heading{kTitle,
                        boardText(connected, openedBoard().description, openedBoard().serialNumber),
                        spanText(spanChoice_->currentText(), shownFrom_, shownTo_),
                        {}};
    for (const Trace &trace : traces_)
        heading.legend.push_back({trace.name, trace.color});
    return heading;
}

void MonitorsWindow::exportPlot()
{
    std::string path;
    if (ui::fileSelectPopup("", "*.png", "Export Plot", ui::FileSelectMode::Save, &path) != 1)
        return;
    const QImage picture = headedPlot(chartView_->grab().toImage(), plotHeading());
    if (!picture.save(QString::fromStdString(path), "PNG"))
        ui::messagePopup(kTitle, "Unable to write the plot to " + path);
}

void MonitorsWindow::exportData()
{
    std::string path;
    if (ui::fileSelectPopup("", "*.csv", "Export Data", ui::FileSelectMode::Save, &path) != 1)
        return;
    std::ofstream file(path, std::ios::trunc);
    file << plotData();
    file.close();
    if (!file)
        ui::messagePopup(kTitle, "Unable to write the plot's data to " + path);
}

} // namespace monitors
