// What the operator sees of a few attributes: line colours and greyed,
// dimmed picture buttons.
#include <QImage>
#include <QWidget>

#include "tests/gui/toolkit_fixture.h"

namespace
{

class ToolkitDrawingTest : public ToolkitTest
{
};

int colourfulPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).hsvSaturation() > 80)
                ++count;
    return count;
}

TEST_F(ToolkitDrawingTest, ASplitterIsDrawnInItsLineColour)
{
    const int main = load(uir::PANELMAIN);
    QWidget *line = ui::testing::controlWidget(main, PANELMAIN_SPLITTER_18);
    ui::setCtrlAttribute(main, PANELMAIN_SPLITTER_18, ui::ATTR_LINE_COLOR, 0xFFFF00);
    const QImage yellow = line->grab().toImage();
    EXPECT_EQ(yellow.pixelColor(yellow.width() / 2, yellow.height() / 2), QColor(0xFF, 0xFF, 0x00));
    ui::setCtrlAttribute(main, PANELMAIN_SPLITTER_18, ui::ATTR_LINE_COLOR, 0x000000);
    const QImage black = line->grab().toImage();
    EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black));
}

TEST_F(ToolkitDrawingTest, ADimmedPictureButtonIsDrawnGreyed)
{
    const int main = load(uir::PANELMAIN);
    QWidget *clock1 = ui::testing::controlWidget(main, PANELMAIN_CLOCK1);
    EXPECT_GT(colourfulPixels(clock1->grab().toImage()), 50);
    ui::setCtrlAttribute(main, PANELMAIN_CLOCK1, ui::ATTR_DIMMED, 1);
    EXPECT_EQ(colourfulPixels(clock1->grab().toImage()), 0);
}

} // namespace
