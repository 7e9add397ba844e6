// What an undo step puts back: the settings of the panels as one value. The
// items are every main-panel slider the settings file keeps, the main-panel
// switches, the pre-buffer mode and each bit of the register image a switch
// can write (the output clock, and bits set by hand on the register panel
// that the taps or the automatic pre-buffers would otherwise decide).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace undo
{

enum class ItemKind {
    MainSwitch,  // a switch of the main panel, by control
    Slider,      // a DAC slider of the main panel, by control
    PrebufMode,  // the register panel's pre-buffer mode switch
    RegisterBit, // a bit of the register image, by bit
};

struct Item {
    ItemKind kind;
    int id; // the main-panel control, or the bit
};

constexpr int kItemCount = 10 + 15 + 1 + 29;

// Every item, in the order a change is put back: the switches first, then the
// sliders in their reset order (the side taps before Tap 2, so that Tap 2's
// range admits its value) and the mirrors, then the bits the sliders' applies
// rewrite.
const std::array<Item, kItemCount> &settingItems();

struct PanelSettings {
    std::array<double, kItemCount> values{};
    bool operator==(const PanelSettings &other) const = default;
};

// The settings as the panels and the register image hold them now.
PanelSettings currentSettings();

// The codes last sent to the sixteen DAC channels, and the chip they were
// worked out for. A slider sharing its channel with its mirror, or a tap
// whose cells changed by hand since, may have sent a code that no apply of
// what the panel shows gives again.
struct SentCodes {
    int chip = 0;
    std::array<int, 16> codes{};
    bool operator==(const SentCodes &other) const = default;
};
SentCodes currentCodes();

// One item's value now.
double currentValue(const Item &item);

// The item a control of a panel sets, a register-panel switch's its bit's;
// nullopt for a control that is no setting.
std::optional<int> itemOfControl(int panel, int control);

// The first item whose value differs between the two; nullopt when none does.
std::optional<int> firstDifference(const PanelSettings &a, const PanelSettings &b);

// "Tap 1: 0.16000 → 0.21000", "Bit 24 (Output clock): 0 → 1".
std::string changeText(int item, double before, double after);

// The item's value as a text: the slider's value to its step, 0 or 1 for
// switches and bits, "Manual" or "AUTO" for the pre-buffer mode.
std::string valueText(int item, double value);

} // namespace undo
