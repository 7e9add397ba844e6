// The "Monitors" window: the die temperature and the two duty-cycle readings
// plotted against time over a chosen span, the latest value of each beside
// the plot, pause and resume, clear, and export of the plot and its data.
// It draws from the monitors' history and redraws once per sample added,
// never on a timer of its own.
#pragma once

#include <QPointF>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "monitors/notes.h"
#include "monitors/plot_heading.h"
#include "monitors/plot_runs.h"
#include "monitors/sample_ring.h"
#include "monitors/span_statistics.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;
class QDateTimeAxis;

namespace monitors
{

class MonitorsWindow : public QWidget
{
    Q_OBJECT

  public:
    MonitorsWindow(SampleRing &history, const NoteList &notes, std::function<Clock::time_point()> clock,
                   QWidget *parent = nullptr);

    // A sample was added to the history: the latest values follow it and,
    // unless paused, the plot is drawn again, once. Nothing happens while the
    // window is hidden; showing it catches up.
    void sampleAdded(const std::string &boardDescription);
    // The latest values beside the plot, a reading whose limit is crossed in red.
    void showLatest();
    // Whether the reading's latest value is shown as crossing its limit.
    bool shownAsCrossed(Reading reading) const;
    // A note was written: the plot marks it.
    void notesChanged();
    // The marks of the notes in the span last drawn.
    QScatterSeries *noteMarks() const { return noteMarks_; }

    // The choice of span, 1 minute to 24 hours; 10 minutes at first.
    static const std::vector<std::chrono::seconds> &spans();
    void setSpan(std::chrono::seconds span);
    std::chrono::seconds span() const;

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void clearHistory();

    // The lines drawn for one reading, one series per run, and its latest
    // value as shown beside the plot.
    std::vector<QLineSeries *> drawnSeries(Reading reading) const;
    QString latestText(Reading reading) const;
    // The reading's minimum, maximum, mean and standard deviation over the
    // span last drawn, as shown under its latest value.
    QString statisticsShown(Reading reading) const;
    // The cursor: the time and the readings of the sample nearest the
    // pointer's place on the plot (a position in the plot's viewport).
    void showCursorAt(const QPointF &viewportPosition);
    QString cursorText() const;
    QChartView *chartView() const { return chartView_; }
    // The plot's data, as exported: the samples of the span last drawn.
    std::string plotData() const;
    // What the exported picture says over the plot: the window's title, the
    // board in use, the span last drawn and the legend.
    PlotHeading plotHeading() const;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Trace {
        Reading reading;
        QString name;
        QColor color;
        QValueAxis *axis;
        QLabel *latest;
        QLabel *statistics;
        std::vector<QLineSeries *> series;
    };

    QWidget *buildControls();
    QWidget *buildLatestValues();
    void buildChart();
    void addTrace(Reading reading, const QString &name, const QColor &color, QValueAxis *axis);
    Trace &trace(Reading reading);
    const Trace &trace(Reading reading) const;

    void redraw();
    void drawTrace(Trace &trace, const std::vector<PlotRun> &runs);
    void buildNoteMarks();
    void drawNoteMarks();
    void showStatistics();
    std::size_t nearestSample(Clock::time_point time) const;
    // Fits the axis to the lines drawn on it (runsOfTraces: the runs of each
    // trace, in trace order); the empty range when there are none.
    void fitValueAxis(QValueAxis *axis, const std::vector<std::vector<PlotRun>> &runsOfTraces,
                      double emptyLow, double emptyHigh);
    void exportPlot();
    void exportData();

    SampleRing &history_;
    const NoteList &notes_;
    SpanStatistics statistics_;
    std::chrono::seconds statisticsSpan_{0};
    std::function<Clock::time_point()> clock_;
    bool paused_ = false;
    std::string boardDescription_;
    Clock::time_point shownFrom_{};
    Clock::time_point shownTo_{};

    QComboBox *spanChoice_ = nullptr;
    QPushButton *pauseButton_ = nullptr;
    QChart *chart_ = nullptr;
    QChartView *chartView_ = nullptr;
    QDateTimeAxis *timeAxis_ = nullptr;
    QValueAxis *temperatureAxis_ = nullptr;
    QValueAxis *dutyCycleAxis_ = nullptr;
    QLabel *boardLabel_ = nullptr;
    QScatterSeries *noteMarks_ = nullptr;
    QLabel *cursorLabel_ = nullptr;
    std::vector<Trace> traces_;
};

} // namespace monitors
