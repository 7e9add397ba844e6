// Restoring the settings from each file named after the benchmark options,
// on the panels with the virtual board: the time per restore and the growth
// of the process's peak resident memory during the first one.
//
//   build/bench/bench_settings_restore [benchmark options] FILE...
//
// scripts/measure-settings-read.sh makes the files worth measuring.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "bench/support/panels_on_virtual_board.h"
#include "src/app/settings_file.h"
#include "src/link_thread.h"

namespace
{

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void restoreFrom(benchmark::State &state, const std::string &path)
{
    const long peakBefore = peakResidentKiB();
    int result = 0;
    for (auto _ : state) {
        result = RestoreSettings(path);
        usblink::settle();
    }
    state.counters["peak_growth_KiB"] = static_cast<double>(peakResidentKiB() - peakBefore);
    state.counters["not_restored"] = result;
    vboard::board().clearHistory();
}

// One benchmark per file named on the command line.
void registerRestores(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        benchmark::RegisterBenchmark(std::filesystem::path(path).filename().c_str(),
                                     [path](benchmark::State &state) { restoreFrom(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runOnPanelsWithVirtualBoard(argc, argv, registerRestores);
}
