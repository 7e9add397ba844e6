// One full apply of a tap slider on the virtual board: the DAC frame, the
// tap structure on both panels and the 32-bit register load.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/state.h"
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
        next ^= 1;
    }
    vboard::board().clearHistory();
}
BENCHMARK(applyTapSlider)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

bool connectBoard()
{
    ui::registerCtrlCallback("CB_DAC", CB_DAC);
    ui::registerCtrlCallback("CB_AmpReg", CB_AmpReg);
    PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
    PANEL3WIRE = ui::loadPanel(0, "main.uir", uir::PANEL3WIRE);
    vboard::board().enable("VORX_4270-EV");
    return PANELMAIN > 0 && PANEL3WIRE > 0 && init_usb() == 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!connectBoard())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
