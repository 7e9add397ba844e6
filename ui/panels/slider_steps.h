// The increments of the main panel's sliders: one step of the keyboard, the
// wheel and the fine-adjust slider.
#pragma once

namespace ui
{

constexpr double kSliderStep = 0.01;
constexpr double kTapStep = 0.00075; // the pre-emphasis tap sliders

} // namespace ui
