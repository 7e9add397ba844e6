// CPU time of the program's own work per DAC load and per register load,
// written to the virtual board (no USB), through the link thread.
#include <benchmark/benchmark.h>

#include "bench/support/panels_on_virtual_board.h"
#include "platform/virtual_board/virtual_board.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"

namespace
{

void connectVirtualBoard()
{
    vboard::board().reset();
    resetLowlevel();
    enableOwnVirtualBoard();
    init_usb();
    dac_write(0, 0, 1);
    bit_load_ampreg(0);
    usblink::settle();
}

void BM_dac_write(benchmark::State &state)
{
    connectVirtualBoard();
    int code = 0;
    for (auto _ : state) {
        dac_write(code & 15, code & 4095, 0);
        usblink::settle();
        ++code;
    }
    vboard::board().clearHistory();
}

void BM_bit_load_ampreg(benchmark::State &state)
{
    connectVirtualBoard();
    unsigned word = 0x80000001u;
    for (auto _ : state) {
        bit_load_ampreg(word);
        usblink::settle();
        word = word * 1664525u + 1013904223u;
    }
    vboard::board().clearHistory();
}

} // namespace

BENCHMARK(BM_dac_write)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_bit_load_ampreg)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
