// The remote interface's command path on the virtual board: parse a line,
// apply it through the panel as an operator would (DAC frame, tap structure,
// register load) and answer. Compare with bench_apply_tap, the apply alone.
#include <benchmark/benchmark.h>

#include "bench/support/panels_on_virtual_board.h"

#include "platform/virtual_board/virtual_board.h"
#include "remote/command_processor.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// Made by the first benchmark, on the panels the benchmarks run on.
remote::CommandProcessor &processor()
{
    static remote::CommandProcessor commands;
    return commands;
}

void run(benchmark::State &state, const char *const *lines, size_t count)
{
    remote::CommandProcessor &commands = processor();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(commands.execute(lines[next]));
        usblink::settle();
        next = (next + 1) % count;
    }
    vboard::board().clearHistory();
}

// Alternating values, so that every set changes the cells and the code.
void setTap(benchmark::State &state)
{
    const char *lines[] = {"TAP1 0.1", "TAP1 0.3"};
    run(state, lines, 2);
}
BENCHMARK(setTap)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void queryTap(benchmark::State &state)
{
    const char *lines[] = {"TAP1?"};
    run(state, lines, 1);
}
BENCHMARK(queryTap)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void setAndQueryTap(benchmark::State &state)
{
    const char *lines[] = {"TAP1 0.1;TAP1?", "TAP1 0.3;TAP1?"};
    run(state, lines, 2);
}
BENCHMARK(setAndQueryTap)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void setSwitch(benchmark::State &state)
{
    const char *lines[] = {"TAP1:INV ON", "TAP1:INV OFF"};
    run(state, lines, 2);
}
BENCHMARK(setSwitch)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void refusedLine(benchmark::State &state)
{
    const char *lines[] = {"TAP1 0.5"};
    run(state, lines, 1);
    processor().errors().clear();
}
BENCHMARK(refusedLine)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOnPanelsWithVirtualBoard(argc, argv);
}
