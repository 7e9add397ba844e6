// The sweep's X/Y plot: each reading against the swept value, the die
// temperature on the left axis and the duty cycles on the right, in the
// Monitors window's colours; exported as a picture under the same heading
// and legend as the Monitors window's plot.
#pragma once

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <vector>

#include "monitors/plot_heading.h"
#include "sweep/sweep_results.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace sweep
{

// The lowest and highest value drawn along an axis.
struct AxisBounds {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double v)
    {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

class SweepPlot : public QWidget
{
    Q_OBJECT

  public:
    explicit SweepPlot(QWidget *parent = nullptr);

    // Names the X axis after the control and forgets the points.
    void beginSweep(const SweepIdentity &identity);
    // Adds the rows not drawn yet; fewer rows than drawn start again.
    void showRows(const std::vector<Row> &rows);

    // The points drawn of each reading (die temperature, duty cycles 1 and 2).
    const std::vector<QLineSeries *> &series() const { return series_; }
    QChartView *chartView() const { return chartView_; }
    // The plot's picture under its heading: what was swept, the board, the legend.
    QImage headedPicture(const SweepIdentity &identity, const QString &ending) const;

  private:
    void forgetPoints();
    void fitAxes();

    QChart *chart_ = nullptr;
    QChartView *chartView_ = nullptr;
    QValueAxis *valueAxis_ = nullptr;
    QValueAxis *temperatureAxis_ = nullptr;
    QValueAxis *dutyCycleAxis_ = nullptr;
    std::vector<QLineSeries *> series_;
    size_t rowsDrawn_ = 0;
    AxisBounds valueBounds_;
    AxisBounds temperatureBounds_;
    AxisBounds dutyCycleBounds_;
};

} // namespace sweep
