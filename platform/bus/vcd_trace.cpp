#include "platform/bus/vcd_trace.h"

namespace bus
{
namespace
{

constexpr const char *kWireNames[8] = {"SDA",    "SCLK", "DAC0_CS",  "DAC1_CS",
                                       "ADC_CS", "SEN",  "ADC_DOUT", "LED"};
constexpr uint64_t kBytesPerSecond = 921600;
constexpr uint64_t kNanosecondsPerSecond = 1000000000;

char wireId(int line)
{
    return static_cast<char>('!' + line);
}

} // namespace

VcdTrace::VcdTrace(std::FILE *file) : file_(file, "bus trace")
{
    file_.print("$timescale 1 ns $end\n$scope module bus $end\n");
    for (int line = 0; line < 8; ++line)
        file_.print("$var wire 1 %c %s $end\n", wireId(line), kWireNames[line]);
    file_.print("$upscope $end\n$enddefinitions $end\n#0\n");
    for (int line = 0; line < 8; ++line)
        file_.print("%d%c\n", (levels_ >> line) & 1, wireId(line));
    file_.flush();
}

void VcdTrace::step(uint8_t levels)
{
    ++steps_;
    writeChanges(levels);
}

void VcdTrace::change(uint8_t levels)
{
    writeChanges(levels);
}

void VcdTrace::writeChanges(uint8_t levels)
{
    const uint8_t changed = levels ^ levels_;
    if (!changed)
        return;
    const uint64_t stamp = steps_ * kNanosecondsPerSecond / kBytesPerSecond;
    if (stamp != lastStamp_) {
        file_.print("#%llu\n", static_cast<unsigned long long>(stamp));
        lastStamp_ = stamp;
    }
    for (int line = 0; line < 8; ++line)
        if (changed & (1 << line))
            file_.print("%d%c\n", (levels >> line) & 1, wireId(line));
    file_.flush();
    levels_ = levels;
}

} // namespace bus
