// Redraw batches: values change at once, their widgets once the outermost
// batch ends, or as a popup opens inside it.
#include <QLabel>
#include <cmath>
#include <memory>

#include "tests/gui/toolkit_fixture.h"

namespace
{

class ToolkitRedrawBatchTest : public ToolkitTest
{
  protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        main = load(uir::PANELMAIN);
    }

    std::string shown(int control) const { return displayedText(main, control); }

    bool labelDrawn(const QString &text) const
    {
        for (QLabel *label : ui::testing::panelWidget(main)->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    }

    double valueOf(int control) const { return numericValue(main, control); }

    int main = 0;
};

TEST_F(ToolkitRedrawBatchTest, ValuesChangeAtOnceAndTheirDisplaysWhenTheOutermostBatchEnds)
{
    const std::string before = shown(PANELMAIN_NUM_TUNE3);
    {
        const ui::RedrawBatch outer;
        {
            const ui::RedrawBatch inner;
            for (int step = 1; step <= 1000; ++step)
                ui::setCtrlVal(main, PANELMAIN_NUM_TUNE3, 0.01 + step * 0.00002);
            ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, std::string("Threshold"));
        }
        EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE3), 0.01 + 1000 * 0.00002);
        std::string label;
        ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, &label);
        EXPECT_EQ(label, "Threshold");
        EXPECT_EQ(shown(PANELMAIN_NUM_TUNE3), before) << "drawn before the outer batch ended";
    }
    EXPECT_EQ(shown(PANELMAIN_NUM_TUNE3), "0.03");
    QLabel *label =
        ui::testing::controlWidget(main, PANELMAIN_NUM_VTH)->parentWidget()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    bool drawnLabel = false;
    for (QLabel *each : ui::testing::panelWidget(main)->findChildren<QLabel *>())
        drawnLabel = drawnLabel || each->text() == "Threshold";
    EXPECT_TRUE(drawnLabel);
}

TEST_F(ToolkitRedrawBatchTest, APopupInsideABatchShowsThePanelAsItStands)
{
    std::string shownInPopup;
    ui::testing::setMessageHandler(
        [&](const std::string &, const std::string &) { shownInPopup = shown(PANELMAIN_NUM_TUNE3); });
    const ui::RedrawBatch batch;
    ui::setCtrlVal(main, PANELMAIN_NUM_TUNE3, 0.02);
    ui::messagePopup("Title", "Text");
    EXPECT_EQ(shownInPopup, "0.02");
    ui::setCtrlVal(main, PANELMAIN_NUM_TUNE3, 0.025);
    EXPECT_EQ(shown(PANELMAIN_NUM_TUNE3), "0.02") << "the batch stands again after the popup";
}

TEST_F(ToolkitRedrawBatchTest, ARedrawRunsOnceInTheOrderFirstAskedAndNotAfterItsOwnerIsGone)
{
    std::vector<std::string> ran;
    QObject first, second;
    auto gone = std::make_unique<QObject>();
    {
        const ui::RedrawBatch batch;
        ui::redrawOnce(&first, [&] { ran.push_back("first"); });
        ui::redrawOnce(gone.get(), [&] { ran.push_back("gone"); });
        ui::redrawOnce(&second, [&] {
            ran.push_back("second");
            // asked while the batch ends: it joins the same end
            ui::redrawOnce(&first, [&] { ran.push_back("first again"); });
        });
        ui::redrawOnce(&first, [&] { ran.push_back("first twice"); });
        gone.reset();
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first again"}));
    ui::redrawOnce(&first, [&] { ran.push_back("outside"); });
    EXPECT_EQ(ran.back(), "outside");
}

} // namespace
