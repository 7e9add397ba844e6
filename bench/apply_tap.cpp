// One full apply of a tap slider on the virtual board: the DAC frame, the
// tap structure on both panels and the 32-bit register load.
#include <benchmark/benchmark.h>

#include "bench/support/panels_on_virtual_board.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

void applyTapSlider(benchmark::State &state)
{
    // Alternating values, so that every apply changes the cells and the code.
    const double values[] = {0.1, 0.3};
    int next = 0;
    for (auto _ : state) {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, values[next]);
        CB_DAC(PANELMAIN, PANELMAIN_NUM_TUNE1, ui::EVENT_COMMIT, nullptr, 0, 0);
        usblink::settle();
        next ^= 1;
    }
    vboard::board().clearHistory();
}
BENCHMARK(applyTapSlider)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runOnPanelsWithVirtualBoard(argc, argv);
}
