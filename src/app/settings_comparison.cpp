/*
 * Compares two lists of settings entry by entry and gives, for each difference, both values and
 * the control register bits that the setting affects. The bits come from the register layout and
 * the slider table; which cells belong to which tap is kept here.
 */
#include "src/app/settings_comparison.h"

#include <algorithm>

#include "src/app/register_layout.h"
#include "src/app/slider_table.h"

namespace
{

constexpr const char *kNotRead = "(not read)";

std::string bitText(int bit)
{
    return std::to_string(bit) + " " + board::kRegisterBits[bit].name;
}

// The digital cells a tap's value decides (cell 1 first): Tap 1 owns cells
// 1-2, Tap 3 cells 3-5, Tap 4 cells 6-7, and Tap 2 takes any cell routed to it.
struct CellSpan {
    int first;
    int count;
};
constexpr CellSpan kTapCells[4] = {{0, 2}, {0, reglayout::kDigitalCells}, {2, 3}, {5, 2}};

std::string tapBits(int tap)
{
    // Taps count from 1, the table from 0. Tap 4 has the span {5, 2}, so cells at indexes 5 and 6
    // give bits 17, 9, 16 and 8, sorted to "8, 9, 16, 17"; its pre-buffer is bit 0.
    const CellSpan span = kTapCells[tap - 1];
    std::vector<int> bits;
    for (int cell = span.first; cell < span.first + span.count; ++cell) {
        bits.push_back(reglayout::kCells[cell].routingBit);
        bits.push_back(reglayout::kCells[cell].digitalBit);
    }
    std::sort(bits.begin(), bits.end());
    std::string text;
    for (const int bit : bits)
        text += (text.empty() ? "" : ", ") + std::to_string(bit);
    return text + " (tap cells); " + bitText(reglayout::kPreBufferBits[tap - 1]) + " (in AUTO mode)";
}

std::string valueOrNotRead(const std::optional<std::string> &value)
{
    return value ? *value : kNotRead;
}

} // namespace

std::string registerBitsOf(const SettingsEntry &entry)
{
    // Control 0 stands for the output clock and is settled before the lookups by control number.
    if (entry.control == 0)
        return bitText(reglayout::kOutputClockBit);
    if (const std::optional<int> bit = reglayout::bitOfMainSwitch(entry.control))
        return bitText(*bit);
    if (const sliders::Slider *slider = sliders::find(entry.control); slider && slider->tap != 0)
        return tapBits(slider->tap);
    return "";
}

std::vector<SettingsDifference> compareSettings(const std::vector<SettingsEntry> &left,
                                                const std::vector<SettingsEntry> &right)
{
    std::vector<SettingsDifference> differences;
    const std::size_t lines = std::max(left.size(), right.size());
    // Entries are paired by position, not by key, so both lists must keep the same order.
    for (std::size_t i = 0; i < lines; ++i) {
        const SettingsEntry &entry = i < left.size() ? left[i] : right[i];
        const std::optional<std::string> a = i < left.size() ? left[i].value : std::nullopt;
        const std::optional<std::string> b = i < right.size() ? right[i].value : std::nullopt;
        // Past the end of the shorter list its value is nullopt, so a surplus entry is reported
        // only if it has a value.
        if (a == b)
            continue;
        differences.push_back({entry.key, valueOrNotRead(a), valueOrNotRead(b), registerBitsOf(entry)});
    }
    return differences;
}
