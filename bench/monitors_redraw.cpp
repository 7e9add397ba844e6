// One read-back's worth of work for an open Monitors window: a sample added
// to a full day of history, the plot's lines worked out again and the window
// painted as the event loop paints it, offscreen, over the default 10-minute
// span and over 24 hours.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

#include "monitors/monitors_window.h"
#include "monitors/sample_ring.h"

namespace
{

using monitors::Clock;
using monitors::Sample;

// A day of readings, one a second, ending at *now; add() appends the next.
struct FullDay {
    Clock::time_point now = Clock::now();
    monitors::SampleRing history{monitors::kHistoryCapacity};

    FullDay()
    {
        for (std::size_t i = 0; i < history.capacity(); ++i)
            add();
    }
    void add()
    {
        now += std::chrono::seconds(1);
        const double t = std::chrono::duration<double>(now.time_since_epoch()).count();
        history.push(Sample{now, true, 40.0 + 10.0 * std::sin(t / 600.0), -1.0 - 0.2 * std::sin(t / 60.0),
                            -0.5 + 0.1 * std::cos(t / 30.0)});
    }
};

// The lines of one reading alone, without drawing them.
void plotRunsOfOneReading(benchmark::State &state)
{
    FullDay day;
    const std::chrono::seconds span(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            monitors::plotRuns(day.history, monitors::Reading::DieTemperature, day.now - span, day.now, 600));
}
BENCHMARK(plotRunsOfOneReading)
    ->ArgName("span_s")
    ->Arg(10 * 60)
    ->Arg(24 * 60 * 60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void sampleAddedAndPainted(benchmark::State &state)
{
    FullDay day;
    const monitors::NoteList notes;
    monitors::MonitorsWindow window(day.history, notes, [&] { return day.now; });
    window.setSpan(std::chrono::seconds(state.range(0)));
    window.resize(960, 480);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        day.add();
        window.sampleAdded("VORX_4270-EV");
        // Paints what the window asked to have painted, as the event loop would.
        QApplication::processEvents();
    }
}
BENCHMARK(sampleAddedAndPainted)
    ->ArgName("span_s")
    ->Arg(10 * 60)
    ->Arg(24 * 60 * 60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
