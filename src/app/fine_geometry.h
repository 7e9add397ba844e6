// Size and layout of the fine-adjust panel, and the range of its slider:
// one eighth of the zoomed slider's range, centred on its value and never
// leaving that range. Plain calculations, no panel access.
#pragma once

namespace finegeometry
{

struct Size {
    int height;
    int width;
};

struct Position {
    int top;
    int left;
};

// The panel, from the size of the main panel it is centred in.
Size panelSize(const Size &mainPanel);

// The slider and the CLOSE button, from the size the panel really has.
Position sliderPosition(const Size &finePanel);
int sliderWidth(const Size &finePanel);
Position closeButtonPosition(const Size &finePanel);

struct Range {
    double minimum;
    double maximum;
};
Range sliderRange(double value, const Range &zoomed);

} // namespace finegeometry
