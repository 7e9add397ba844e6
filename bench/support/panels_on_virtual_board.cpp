#include "bench/support/panels_on_virtual_board.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int runOnPanelsWithVirtualBoard(int argc, char **argv,
                                const std::function<void(int argc, char **argv)> &registerMore)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!connectPanelsToVirtualBoard())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (registerMore)
        registerMore(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
