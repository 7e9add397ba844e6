#include "src/app/fine_geometry.h"

#include <gtest/gtest.h>

namespace
{

using finegeometry::Range;

TEST(FineGeometry, PanelAndControlsScaleWithTheMainPanel)
{
    const finegeometry::Size size = finegeometry::panelSize({640, 1280});
    EXPECT_EQ(size.height, 128);
    EXPECT_EQ(size.width, 1024);
    const finegeometry::Position slider = finegeometry::sliderPosition(size);
    EXPECT_EQ(slider.top, 51);
    EXPECT_EQ(slider.left, 20);
    EXPECT_EQ(finegeometry::sliderWidth(size), 972);
    const finegeometry::Position close = finegeometry::closeButtonPosition(size);
    EXPECT_EQ(close.top, 96);
    EXPECT_EQ(close.left, 512);

    const finegeometry::Size stored = finegeometry::panelSize({559, 930});
    EXPECT_EQ(stored.height, 111);
    EXPECT_EQ(stored.width, 744);
}

TEST(FineGeometry, RangeIsAnEighthCentredAndNeverLeavesTheSlider)
{
    const struct {
        double value;
        Range zoomed;
        Range fine;
    } kCases[] = {
        {-1.1, {-2.0, 0.0}, {-1.225, -0.975}},  {-2.0, {-2.0, 0.0}, {-2.0, -1.875}},
        {0.0, {-2.0, 0.0}, {-0.125, 0.0}},      {-1.9, {-2.0, 0.0}, {-2.0, -1.775}},
        {0.25, {0.0, 0.5}, {0.21875, 0.28125}}, {0.0, {-4.0, 4.0}, {-0.5, 0.5}},
    };
    for (const auto &c : kCases) {
        const Range fine = finegeometry::sliderRange(c.value, c.zoomed);
        EXPECT_NEAR(fine.minimum, c.fine.minimum, 1e-12) << c.value;
        EXPECT_NEAR(fine.maximum, c.fine.maximum, 1e-12) << c.value;
    }
}

} // namespace
