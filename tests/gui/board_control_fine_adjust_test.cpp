#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class FineAdjust : public BoardControlTest
{
  protected:
    static void doubleClick(int control)
    {
        CB_DAC(PANELMAIN, control, ui::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
    }

    static int panelAttribute(int panel, ui::PanelAttr attr)
    {
        int v = -1;
        ui::getPanelAttribute(panel, attr, &v);
        return v;
    }
};

TEST_F(FineAdjust, SliderCoversAnEighthOfTheRangeAroundTheValue)
{
    const struct {
        int control;
        double value;
        double minimum;
        double maximum;
        double increment;
    } kCases[] = {
        {PANELMAIN_NUM_VTH, -1.1, -1.225, -0.975, 0.01},
        {PANELMAIN_NUM_VTH, -2.0, -2.0, -1.875, 0.01},
        {PANELMAIN_NUM_VTH, 0.0, -0.125, 0.0, 0.01},
        {PANELMAIN_NUM_XADJ, 3.9, 3.4, 4.0, 0.01},
        {PANELMAIN_NUM_TUNE1, 0.1, 0.0765625, 0.1234375, 0.00075},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message() << c.control << " at " << c.value);
        ui::setCtrlVal(PANELMAIN, c.control, c.value);
        settledBoard().clearHistory();
        doubleClick(c.control);
        ASSERT_NE(FinePanel, 0);
        EXPECT_EQ(ZoomedControl, c.control);
        EXPECT_NEAR(attribute(FinePanel, FineSlider, ui::ATTR_MIN_VALUE), c.minimum, 1e-12);
        EXPECT_NEAR(attribute(FinePanel, FineSlider, ui::ATTR_MAX_VALUE), c.maximum, 1e-12);
        EXPECT_DOUBLE_EQ(attribute(FinePanel, FineSlider, ui::ATTR_INCR_VALUE), c.increment);
        EXPECT_DOUBLE_EQ(value(FinePanel, FineSlider), c.value);
        EXPECT_EQ(panelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED), 1);
        EXPECT_EQ(registerLoads(), 0u);
        closeFinePanel();
    }
}

TEST_F(FineAdjust, Tap2RangeComesFromItsBoundAtTheTime)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.125);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE3, 0.25);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE4, 0.125);
    applySlider(PANELMAIN_NUM_TUNE2, 0.25);
    ASSERT_DOUBLE_EQ(attribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE), 0.5);
    doubleClick(PANELMAIN_NUM_TUNE2);
    EXPECT_DOUBLE_EQ(attribute(FinePanel, FineSlider, ui::ATTR_MIN_VALUE), 0.25 - 0.03125);
    EXPECT_DOUBLE_EQ(attribute(FinePanel, FineSlider, ui::ATTR_MAX_VALUE), 0.25 + 0.03125);
}

TEST_F(FineAdjust, PanelTakesTheSliderLabelAndItsShareOfTheMainPanel)
{
    doubleClick(PANELMAIN_NUM_VTH);
    std::string title;
    ui::getPanelTitle(FinePanel, &title);
    EXPECT_EQ(title, "VTH");
    std::string label;
    ui::getCtrlAttribute(FinePanel, FineSlider, ui::ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "VTH");
    std::string constantName;
    ui::getCtrlAttribute(FinePanel, FineSlider, ui::ATTR_CONSTANT_NAME, &constantName);
    EXPECT_EQ(constantName, "PANELMAIN_NUM_VTH");

    const int height = panelAttribute(FinePanel, ui::ATTR_PANEL_HEIGHT);
    const int width = panelAttribute(FinePanel, ui::ATTR_PANEL_WIDTH);
    EXPECT_EQ(height, panelAttribute(PANELMAIN, ui::ATTR_PANEL_HEIGHT) / 5);
    EXPECT_EQ(width, panelAttribute(PANELMAIN, ui::ATTR_PANEL_WIDTH) * 4 / 5);
    EXPECT_EQ(attribute(FinePanel, FineSlider, ui::ATTR_TOP), static_cast<int>(0.4 * height));
    EXPECT_EQ(attribute(FinePanel, FineSlider, ui::ATTR_LEFT), static_cast<int>(0.02 * width));
    EXPECT_EQ(attribute(FinePanel, FineSlider, ui::ATTR_WIDTH), static_cast<int>(0.95 * width));
    EXPECT_EQ(attribute(FinePanel, FineCloseButton, ui::ATTR_TOP), static_cast<int>(0.75 * height));
    EXPECT_EQ(attribute(FinePanel, FineCloseButton, ui::ATTR_LEFT), width / 2);
}

TEST_F(FineAdjust, EveryFineChangeIsAppliedToTheSliderAndTheBoard)
{
    doubleClick(PANELMAIN_NUM_VTH);
    for (const int event : {ui::EVENT_VAL_CHANGED, ui::EVENT_COMMIT}) {
        const double fine = event == ui::EVENT_VAL_CHANGED ? -1.0 : -1.2;
        settledBoard().clearHistory();
        ui::setCtrlVal(FinePanel, FineSlider, fine);
        zoom(FinePanel, FineSlider, event, nullptr, 0, 0);
        EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), fine);
        EXPECT_EQ(loadedCode(8), static_cast<int>(4095 - 975 * (fine + 4.2)));
        EXPECT_EQ(registerLoads(), 1u);
    }
}

TEST_F(FineAdjust, CloseDiscardsThePanelAndUndimsTheMainPanel)
{
    doubleClick(PANELMAIN_NUM_VTH);
    const int fine = FinePanel;
    ASSERT_TRUE(ui::panelExists(fine));
    closeFinePanel();
    EXPECT_FALSE(ui::panelExists(fine));
    EXPECT_EQ(FinePanel, 0);
    EXPECT_EQ(panelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED), 0);

    doubleClick(PANELMAIN_NUM_SKEW);
    EXPECT_TRUE(ui::panelExists(FinePanel));
    EXPECT_EQ(ZoomedControl, PANELMAIN_NUM_SKEW);
}

TEST_F(FineAdjust, MainPanelStaysUsableWhenNoFinePanelCanBeMade)
{
    constexpr int kNoSuchPanel = 999;
    CB_DAC(kNoSuchPanel, PANELMAIN_NUM_VTH, ui::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
    EXPECT_EQ(FinePanel, 0);
    EXPECT_EQ(panelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED), 0);
}

TEST_F(FineAdjust, ZoomToggleButtonChangesNothing)
{
    const auto commitToggle = [] {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_TOGGLEBUTTON, 1);
        zoom(PANELMAIN, PANELMAIN_TOGGLEBUTTON, ui::EVENT_COMMIT, nullptr, 0, 0);
    };
    commitToggle();
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -1.5);
    doubleClick(PANELMAIN_NUM_VTH);
    commitToggle();
    closeFinePanel();
    commitToggle();
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), -1.5);
    EXPECT_EQ(settledBoard().dacHistory().size(), 0u);
    EXPECT_EQ(registerLoads(), 0u);
}

} // namespace
