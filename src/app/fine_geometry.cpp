#include "src/app/fine_geometry.h"

#include "src/app/numeric_conversion.h"

namespace finegeometry
{
namespace
{

int share(double fraction, int pixels)
{
    return numeric::truncToInt(fraction * pixels);
}

} // namespace

Size panelSize(const Size &mainPanel)
{
    return {share(0.2, mainPanel.height), share(0.8, mainPanel.width)};
}

Position sliderPosition(const Size &finePanel)
{
    return {share(0.4, finePanel.height), share(0.02, finePanel.width)};
}

int sliderWidth(const Size &finePanel)
{
    return share(0.95, finePanel.width);
}

Position closeButtonPosition(const Size &finePanel)
{
    return {share(0.75, finePanel.height), share(0.5, finePanel.width)};
}

Range sliderRange(double value, const Range &zoomed)
{
    const double halfSpan = (zoomed.maximum - zoomed.minimum) / 16.0;
    const double maximum = value + halfSpan < zoomed.maximum ? value + halfSpan : zoomed.maximum;
    const double minimum = value - halfSpan > zoomed.minimum ? value - halfSpan : zoomed.minimum;
    return {minimum, maximum};
}

} // namespace finegeometry
