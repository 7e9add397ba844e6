// Opening and closing the secondary panels, through real clicks where the
// operator's action matters.
#include <QTest>
#include <QWidget>

#include "src/app/dac_settings.h"
#include "src/app/navigation.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

class NavigationTest : public ProgramTest
{
  protected:
    void showAll()
    {
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        open_AmpReg_panel(0, MENUBAR_MENU_AMP_REG, nullptr, PANELMAIN);
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        open_io_panel(0, MENUBAR_MENU_IO, nullptr, PANELMAIN);
    }
    static void click(int panel, int control)
    {
        QTest::mouseClick(ui::testing::controlWidget(panel, control), Qt::LeftButton);
    }
};

TEST_F(NavigationTest, EachCloseButtonHidesTheRegisterHelpAndIoPanelsButNotRaw)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([this] {
        for (int panel : {PANEL3WIRE, PANELHELP, PANELIO}) {
            SCOPED_TRACE(panel);
            showAll();
            click(panel, 2);
            EXPECT_EQ(panelVisible(PANEL3WIRE), 0);
            EXPECT_EQ(panelVisible(PANELHELP), 0);
            EXPECT_EQ(panelVisible(PANELIO), 0);
            EXPECT_EQ(panelVisible(RAW), 1);
            EXPECT_EQ(RawDataShown, 1);
        }
    });
}

TEST_F(NavigationTest, RawPanelOpensTwiceAndClosesWithItsButton)
{
    runProgram([] {
        EXPECT_EQ(panelVisible(RAW), 0);
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        EXPECT_EQ(panelVisible(RAW), 1);
        EXPECT_EQ(RawDataShown, 1);
        click(RAW, RAW_QUITPANELRAW);
        EXPECT_EQ(panelVisible(RAW), 0);
        EXPECT_EQ(RawDataShown, 0);
    });
}

TEST_F(NavigationTest, CloseBoxHidesOnlyItsOwnPanel)
{
    runProgram([this] {
        showAll();
        ui::testing::panelWidget(PANELHELP)->window()->close();
        EXPECT_EQ(panelVisible(PANELHELP), 0);
        EXPECT_EQ(panelVisible(PANEL3WIRE), 1);
        EXPECT_EQ(panelVisible(PANELIO), 1);
        ui::testing::panelWidget(RAW)->window()->close();
        EXPECT_EQ(panelVisible(RAW), 0);
        EXPECT_EQ(RawDataShown, 0);
    });
}

// It applies the slider as a move of it does: the DAC frame of its channel
// and the register load that ends every apply.
TEST_F(NavigationTest, AutoTuneZeroesTheClockMultiplierAndSendsIt)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([this] {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_PHADJ, -1.5);
        record();
        click(PANELMAIN, PANELMAIN_CLK_TUNE);
        double value = -1;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_NUM_PHADJ, &value);
        EXPECT_EQ(value, 0.0);
        EXPECT_FALSE(settledBoard().calls().empty());
        EXPECT_EQ(settledBoard().dacCode(1), 0) << "the code of 0.00, clamped";
    });
}

TEST_F(NavigationTest, DebugCheckBoxChangesNothing)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([this] {
        record();
        const unsigned image = AmpRegImage;
        click(PANELMAIN, PANELMAIN_CHECKBOX_DEBUG);
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_CHECKBOX_DEBUG), 1);
        EXPECT_TRUE(settledBoard().calls().empty());
        EXPECT_EQ(AmpRegImage, image);
    });
}

TEST_F(NavigationTest, FinePanelCloseBoxDiscardsItAndUndimsTheMainPanel)
{
    runProgram([] {
        CB_DAC(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
        const int fine = FinePanel;
        ASSERT_GT(fine, 0);
        int dimmed = 0;
        ui::getPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 1);
        ui::testing::panelWidget(fine)->window()->close();
        EXPECT_FALSE(ui::panelExists(fine));
        EXPECT_EQ(FinePanel, 0);
        ui::getPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 0);
    });
}
