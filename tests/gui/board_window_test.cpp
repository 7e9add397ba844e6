// The "Virtual evaluation board" window against the program: what a person
// changes in it reaches the program's read-back and watchdog, and what the
// program sends shows up in it on the next tick of its refresh timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <tuple>

#include "board_window/board_window.h"
#include "board_window/lamp.h"
#include "board_window/virtual_board_window.h"
#include "platform/virtual_board/virtual_board.h"
#include "src/app/readback.h"
#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/lowlevel.h"
#include "tests/support/monitor_panels_fixture.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace
{

using board_window::Lamp;
using board_window::VirtualBoardWindow;

// The program started against a virtual VORX_4270-EV board, with the board's
// window beside it.
class BoardWindow : public MonitorPanelsTest
{
  protected:
    void SetUp() override
    {
        MonitorPanelsTest::SetUp();
        window = std::make_unique<VirtualBoardWindow>();
    }

    void TearDown() override
    {
        window.reset();
        MonitorPanelsTest::TearDown();
    }

    // One tick of the window's own refresh timer.
    void windowTick()
    {
        usblink::settle();
        QMetaObject::invokeMethod(window->refreshTimer(), "timeout");
    }

    template <class Widget> Widget *child(const QString &name) const
    {
        auto *widget = window->findChild<Widget *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QString labelText(const QString &name) const { return child<QLabel>(name)->text(); }
    bool lampOn(const QString &name) const { return child<Lamp>(name)->isOn(); }

    static double mainValue(int control)
    {
        double value = 0.0;
        ui::getCtrlVal(PANELMAIN, control, &value);
        return value;
    }
    static std::string mainText(int control)
    {
        std::string text;
        ui::getCtrlVal(PANELMAIN, control, &text);
        return text;
    }
    static int usbLed()
    {
        int lit = -1;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, &lit);
        return lit;
    }

    std::unique_ptr<VirtualBoardWindow> window;
};

TEST_F(BoardWindow, FollowsTheBoardEveryTenthOfASecond)
{
    EXPECT_TRUE(window->refreshTimer()->isActive());
    EXPECT_LE(window->refreshTimer()->interval(), 100);
    EXPECT_EQ(window->windowTitle(), "Virtual evaluation board");
}

TEST_F(BoardWindow, TheTemperatureSetInTheWindowIsWhatTheProgramShowsAfterOneReadBack)
{
    const struct {
        double degrees;
        const char *shown;
    } cases[] = {
        {40.0, "40.00 degC"},  {32.0, "32.00 degC"},
        {55.55, "55.55 degC"}, {27.48, "27.48 degC"}, // the lowest the ADC can present: channel 3 near 0 V
        {78.67, "78.67 degC"},                        // the highest: channel 3 near full scale
    };
    for (const auto &c : cases) {
        child<QDoubleSpinBox>("temperatureInput")->setValue(c.degrees);
        readBackTick();
        EXPECT_EQ(mainText(PANELMAIN_TEMP), c.shown) << c.degrees << " degC";
    }
}

TEST_F(BoardWindow, TheDutyCycleInputsAreWhatTheProgramShowsNegatedAfterOneReadBack)
{
    child<QDoubleSpinBox>("dutyCycle1Input")->setValue(1.25);
    child<QDoubleSpinBox>("dutyCycle2Input")->setValue(0.5);
    readBackTick();
    EXPECT_DOUBLE_EQ(mainValue(PANELMAIN_ADC1), -1.25);
    EXPECT_DOUBLE_EQ(mainValue(PANELMAIN_ADC2), -0.5);
}

TEST_F(BoardWindow, TheInputsShowWhatTheBoardHolds)
{
    settledBoard().setAdcInput(3, 0.362);
    settledBoard().setAdcInput(1, 2.0);
    windowTick();
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("temperatureInput")->value(), 32.0);
    EXPECT_EQ(labelText("temperatureVolts"), "channel 3 at 0.3620 V");
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("dutyCycle1Input")->value(), 2.0);
    EXPECT_DOUBLE_EQ(settledBoard().adcInput(3), 0.362); // showing it sent nothing back
}

// A wheel turned over an input changes it only while the input has the
// keyboard focus; scrolling past leaves the board's inputs as they were.
TEST_F(BoardWindow, TheWheelChangesAnInputOnlyWithTheFocusOnIt)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    const auto turnWheelOver = [](QWidget *input) {
        const QPointF centre = QRectF(input->rect()).center();
        QWheelEvent up(centre, input->mapToGlobal(centre), {}, {0, QWheelEvent::DefaultDeltasPerStep},
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &up);
    };
    auto *dutyCycle = child<QDoubleSpinBox>("dutyCycle1Input");
    auto *temperature = child<QDoubleSpinBox>("temperatureInput");
    auto *description = child<QComboBox>("descriptionBox");
    const QString describedAs = description->currentText();
    for (QWidget *input : std::initializer_list<QWidget *>{dutyCycle, temperature, description}) {
        EXPECT_EQ(input->focusPolicy(), Qt::StrongFocus) << input->objectName().toStdString();
        turnWheelOver(input);
    }
    EXPECT_DOUBLE_EQ(dutyCycle->value(), 0.0);
    EXPECT_DOUBLE_EQ(settledBoard().adcInput(1), 0.0);
    EXPECT_DOUBLE_EQ(settledBoard().adcInput(3), 0.0);
    EXPECT_EQ(description->currentText(), describedAs);

    dutyCycle->setFocus();
    ASSERT_TRUE(dutyCycle->hasFocus());
    turnWheelOver(dutyCycle);
    EXPECT_GT(dutyCycle->value(), 0.0);
    EXPECT_DOUBLE_EQ(settledBoard().adcInput(1), dutyCycle->value());
}

TEST_F(BoardWindow, UnplugMakesTheWatchdogSeeTheBoardLeave)
{
    auto *plug = child<QPushButton>("plugButton");
    EXPECT_EQ(plug->text(), "Unplug");
    EXPECT_FALSE(child<QComboBox>("descriptionBox")->isEnabled());

    plug->click();

    EXPECT_EQ(usb_aliveQ(), 0);
    watchdogTick();
    EXPECT_EQ(usbLed(), 0);
    EXPECT_EQ(plug->text(), "Plug");
    EXPECT_TRUE(child<QComboBox>("descriptionBox")->isEnabled());
    EXPECT_FALSE(lampOn("plugLamp"));

    windowTick(); // the chips are shown dimmed while the board is unplugged
    EXPECT_FALSE(child<QWidget>("dacChip0")->isEnabled());
    EXPECT_FALSE(child<QWidget>("controlRegister")->isEnabled());
    EXPECT_TRUE(child<QWidget>("temperatureInput")->isEnabled());
}

// Unplugged, described anew and plugged in again: what the program then makes of it.
class BoardWindowReplug : public BoardWindow,
                          public ::testing::WithParamInterface<std::tuple<const char *, int, const char *>>
{
};

TEST_P(BoardWindowReplug, ThePlugAndTheDescriptionReachTheWatchdog)
{
    const auto [description, led, chipType] = GetParam();
    child<QPushButton>("plugButton")->click();
    watchdogTick();

    child<QComboBox>("descriptionBox")->setEditText(description);
    child<QPushButton>("plugButton")->click();
    watchdogTick();

    EXPECT_EQ(settledBoard().description(), description);
    EXPECT_TRUE(settledBoard().plugged());
    EXPECT_EQ(usbLed(), led);
    EXPECT_EQ(mainText(PANELMAIN_CHIP_TYPE), chipType);
    EXPECT_FALSE(child<QComboBox>("descriptionBox")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Descriptions, BoardWindowReplug,
                         ::testing::Values(std::make_tuple("VORX_4271-EV", 1, "VORX_4271"),
                                           std::make_tuple("ZUV-0001", 1, "VORX_4270"),
                                           std::make_tuple("vorx_4271-ev", 1, "VORX_4271"),
                                           // any text is listed, but the program does not take it
                                           std::make_tuple("Bench board 7", 0, "VORX_4270")));

TEST_F(BoardWindow, ADacLoadShowsOnItsChannelRowAtTheNextTick)
{
    EXPECT_FALSE(lampOn("dacSetUp0"));
    EXPECT_EQ(labelText("dacSetUpText1"), "Waiting for its set-up words");

    dac_write(5, 1234, 0);
    dac_write(12, 4095, 0);
    EXPECT_EQ(labelText("dacCode5"), "   0  0x000"); // nothing happens on the byte path

    windowTick();
    EXPECT_EQ(labelText("dacCode5"), "1234  0x4D2");
    EXPECT_EQ(child<QProgressBar>("dacBar5")->value(), 1234);
    EXPECT_EQ(labelText("dacCode12"), "4095  0xFFF");
    EXPECT_EQ(child<QProgressBar>("dacBar12")->value(), 4095);
    EXPECT_EQ(labelText("dacWordsCounter"), QString::number(settledBoard().counters().dacWords));
}

TEST_F(BoardWindow, EachDacChipShowsWhetherItHasBeenSetUp)
{
    windowTick();
    EXPECT_FALSE(lampOn("dacSetUp0"));
    EXPECT_EQ(labelText("dacSetUpText0"), "Waiting for its set-up words");
    EXPECT_FALSE(lampOn("dacSetUp1"));

    dac_write(0, 0, 0); // the first write sends the set-up words to both chips
    windowTick();
    EXPECT_TRUE(lampOn("dacSetUp0"));
    EXPECT_EQ(labelText("dacSetUpText0"), "Set up");
    EXPECT_TRUE(lampOn("dacSetUp1"));
    EXPECT_EQ(labelText("dacSetUpText1"), "Set up");
}

TEST_F(BoardWindow, ARegisterLoadShowsItsWordAndBitsAtTheNextTick)
{
    const struct {
        uint32_t word;
        const char *shown;
    } loads[] = {{0x80000001u, "0x80000001"},
                 {0x0F0000F0u, "0x0F0000F0"},
                 {0x01FF0000u, "0x01FF0000"},
                 {0x00000000u, "0x00000000"}};
    for (const auto &load : loads) {
        bit_load_ampreg(load.word);
        windowTick();
        EXPECT_EQ(labelText("registerWord"), load.shown);
        for (int bit = 0; bit < 32; ++bit)
            EXPECT_EQ(lampOn(QString("registerBit%1").arg(bit)), ((load.word >> bit) & 1u) != 0)
                << "bit " << bit << " of " << load.shown;
    }
    const vboard::Counters counts = settledBoard().counters();
    EXPECT_EQ(labelText("registerLoadsCounter"), QString::number(counts.registerLoads));
    EXPECT_EQ(labelText("malformedFramesCounter"), QString::number(counts.malformedFrames));
}

TEST_F(BoardWindow, ReadBacksAreCounted)
{
    readBackTick();
    windowTick();
    const uint64_t conversions = settledBoard().counters().adcConversions;
    EXPECT_GE(conversions, 3u);
    EXPECT_EQ(labelText("adcConversionsCounter"), QString::number(conversions));
}

TEST(BoardWindowEntry, OpensOnlyForAnEnabledBoard)
{
    resetAllForTest();
    const auto shownBoardWindow = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == "Virtual evaluation board" && widget->isVisible())
                return widget;
        return static_cast<QWidget *>(nullptr);
    };
    openBoardWindowIfEnabled();
    EXPECT_EQ(shownBoardWindow(), nullptr);

    settledBoard().enable("VORX_4270-EV");
    openBoardWindowIfEnabled();
    QWidget *shown = shownBoardWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->testAttribute(Qt::WA_QuitOnClose));
    resetAllForTest();
}

} // namespace
