// The sixteen channels of the board's two DACs as the program last drove
// them: the code last sent to each, the sliders that drive it on this chip
// variant, and whether the chip has taken it.
#pragma once

#include <vector>

#include "src/app/slider_table.h"

namespace workbench
{

constexpr int kDacChannels = 16;

struct DacChannel {
    int code;                                    // 0 to 4095
    std::vector<const sliders::Slider *> driven; // by these sliders; empty when none
};

// Channel 0 to 15.
DacChannel dacChannel(int channel);

// Whether the codes sent reached the chip: a board present and the link up.
// Codes sent while it was not are sent again when a board comes.
bool boardTakesCodes();

} // namespace workbench
