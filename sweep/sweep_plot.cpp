/*
 * Draws measured rows as three lines over the swept value, adding only what is new at each call.
 * The constructor builds the chart once; beginSweep empties it, and showRows appends points,
 * widens the stored bounds and refits the axes. The count of rows drawn, the points and the bounds
 * describe the same rows and are reset together. headedPicture grabs the view as it stands and
 * puts a heading and legend to it.
 */
#include "sweep/sweep_plot.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace sweep
{
namespace
{

// The order of the table below matters: readingOf, the choice of axis and series_ all go by its
// index, with the temperature at 0.
struct Trace {
    const char *name;
    QColor color;
};

// As the Monitors window draws the same readings.
const Trace kTraces[] = {
    {"Die temperature", QColor(0xc0, 0x39, 0x2b)},
    {"Duty cycle 1", QColor(0x1f, 0x6f, 0xb2)},
    {"Duty cycle 2", QColor(0x1e, 0x8e, 0x3e)},
};

double readingOf(const Row &row, size_t trace)
{
    return trace == 0   ? row.reading.dieTemperature
           : trace == 1 ? row.reading.dutyCycle1
                        : row.reading.dutyCycle2;
}

// The axis spans the points, with a little room; an empty or flat span is
// widened so that the points stay inside.
void fit(QValueAxis *axis, const AxisBounds &bounds, double emptyLow, double emptyHigh)
{
    // Bounds that have taken no value still have low at plus infinity and high at minus infinity.
    if (bounds.low > bounds.high) {
        axis->setRange(emptyLow, emptyHigh);
        return;
    }
    // Values from 20 to 30 are shown from 19.5 to 30.5. A flat line at 40 gets 38 to 42, and one
    // at 0 gets -0.05 to 0.05, as an axis needs some width.
    const double width = bounds.high - bounds.low;
    const double room = width > 0.0 ? width * 0.05 : std::max(std::abs(bounds.high) * 0.05, 0.05);
    axis->setRange(bounds.low - room, bounds.high + room);
}

} // namespace

SweepPlot::SweepPlot(QWidget *parent) : QWidget(parent)
{
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    valueAxis_ = new QValueAxis(chart_);
    chart_->addAxis(valueAxis_, Qt::AlignBottom);
    temperatureAxis_ = new QValueAxis(chart_);
    temperatureAxis_->setTitleText("Die temperature (\u00b0C)");
    temperatureAxis_->setTitleBrush(kTraces[0].color);
    chart_->addAxis(temperatureAxis_, Qt::AlignLeft);
    dutyCycleAxis_ = new QValueAxis(chart_);
    dutyCycleAxis_->setTitleText("Duty cycle");
    dutyCycleAxis_->setGridLineVisible(false);
    chart_->addAxis(dutyCycleAxis_, Qt::AlignRight);
    // A series must be in the chart before an axis can be attached to it, and the axes were added
    // above for the same reason. The chart owns both, and the view made below takes over the
    // chart.
    for (size_t i = 0; i < std::size(kTraces); ++i) {
        auto *line = new QLineSeries(chart_);
        line->setName(kTraces[i].name);
        line->setColor(kTraces[i].color);
        line->setPointsVisible(true);
        chart_->addSeries(line);
        line->attachAxis(valueAxis_);
        line->attachAxis(i == 0 ? temperatureAxis_ : dutyCycleAxis_);
        series_.push_back(line);
    }
    chartView_ = new QChartView(chart_, this);
    chartView_->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chartView_);
    fitAxes();
}

void SweepPlot::beginSweep(const SweepIdentity &identity)
{
    valueAxis_->setTitleText(QString::fromStdString(identity.controlLabel + " (" + identity.unit + ")"));
    forgetPoints();
}

void SweepPlot::forgetPoints()
{
    for (QLineSeries *line : series_)
        line->clear();
    // With the count back at 0, the next showRows draws from the first row.
    rowsDrawn_ = 0;
    valueBounds_ = temperatureBounds_ = dutyCycleBounds_ = AxisBounds{};
    fitAxes();
}

void SweepPlot::showRows(const std::vector<Row> &rows)
{
    // Only the number of rows is compared. Rows already drawn are taken as unchanged, so a new
    // sweep has to go through beginSweep.
    if (rows.size() < rowsDrawn_)
        forgetPoints();
    if (rows.size() == rowsDrawn_)
        return;
    // The points of a line are handed over in one append instead of one call per point.
    for (size_t trace = 0; trace < series_.size(); ++trace) {
        QList<QPointF> points;
        for (size_t i = rowsDrawn_; i < rows.size(); ++i)
            points.append(QPointF(rows[i].value, readingOf(rows[i], trace)));
        series_[trace]->append(points);
    }
    // Both duty cycles widen the same bounds because they share the right axis.
    for (size_t i = rowsDrawn_; i < rows.size(); ++i) {
        valueBounds_.take(rows[i].value);
        temperatureBounds_.take(rows[i].reading.dieTemperature);
        dutyCycleBounds_.take(rows[i].reading.dutyCycle1);
        dutyCycleBounds_.take(rows[i].reading.dutyCycle2);
    }
    rowsDrawn_ = rows.size();
    fitAxes();
}

// The fixed ranges apply only while there are no points.
void SweepPlot::fitAxes()
{
    fit(valueAxis_, valueBounds_, 0.0, 1.0);
    fit(temperatureAxis_, temperatureBounds_, 20.0, 80.0);
    fit(dutyCycleAxis_, dutyCycleBounds_, -1.0, 1.0);
}

QImage SweepPlot::headedPicture(const SweepIdentity &identity, const QString &ending) const
{
    monitors::PlotHeading heading{
        QString::fromStdString("Sweep of " + identity.controlLabel + " (" + identity.controlName + ")"),
        monitors::boardText(!identity.boardSerial.empty() || !identity.boardDescription.empty(),
                            identity.boardDescription, identity.boardSerial),
        ending,
        {}};
    // The chart's own legend is hidden, so the picture gets its names and colours from the same
    // table as the lines.
    for (const Trace &trace : kTraces)
        heading.legend.push_back({trace.name, trace.color});
    return monitors::headedPlot(chartView_->grab().toImage(), heading);
}

} // namespace sweep
