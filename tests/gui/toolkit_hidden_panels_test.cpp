// A loaded panel makes its controls' widgets only when it is first shown or a
// widget of it is asked for; until then its controls hold what is set, and
// the panel then looks exactly as if everything had been set while shown.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <tuple>

#include "tests/gui/toolkit_fixture.h"
#include "ui/panels/panel_definition.h"

namespace
{

// Compares panels whose controls are set before the first display with panels set or read after
// it, by widget counts, rendered images, values read back and geometry. setEverything() applies
// one fixed mix of values and attributes, so the image test and the readback test work on the same
// input, and drawn() turns a panel into an image that can be compared. The last test goes the
// other way, from input typed or clicked into real widgets to the value the toolkit reports. The
// toolkit's state is global, so the inherited fixture resets it around each test.
class ToolkitHiddenPanelsTest : public ToolkitTest
{
};

// Values and attributes of every kind the panels hold, set from code.
void setEverything(int main)
{
    // The readback test spells out most of what is set here, so a changed value needs the same
    // change in its expected tuple.
    ui::setCtrlVal(main, PANELMAIN_RING_INV1, 1);
    ui::setCtrlVal(main, PANELMAIN_CHECKBOX_DEBUG, 1);
    ui::setCtrlVal(main, PANELMAIN_USB_ALIVE, 1);
    ui::setCtrlVal(main, PANELMAIN_NUM_VTH, -1.5);
    ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, 0.5);
    // The two trailing blanks are part of the text and must survive: the readback expects them.
    ui::setCtrlVal(main, PANELMAIN_TX_XADJ, std::string("49.000 %  "));
    ui::setCtrlVal(main, PANELMAIN_TEXTMSG, std::string("V 1.0.9 with a longer text"));
    ui::setCtrlVal(main, PANELMAIN_CHIP_TYPE, std::string("VORX_4271"));
    ui::setCtrlAttribute(main, PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE, 0);
    ui::setCtrlAttribute(main, PANELMAIN_CLOCK1, ui::ATTR_DIMMED, 1);
    ui::setCtrlAttribute(main, PANELMAIN_CLOCK1, ui::ATTR_ZPLANE_POSITION, 0);
    ui::setCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, 0xFFFF00);
    ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, std::string("Threshold"));
    // The ampersand marks the shortcut letter and is not kept in the caption: this reads back as
    // "Stop".
    ui::setCtrlAttribute(main, PANELMAIN_CMDQUIT, ui::ATTR_LABEL_TEXT, std::string("&Stop"));
}

QImage drawn(int panel)
{
    // An image, unlike the pixmap that grab() returns, can be compared pixel by pixel with ==.
    return ui::testing::panelWidget(panel)->grab().toImage();
}

TEST_F(ToolkitHiddenPanelsTest, LoadingMakesNoControlWidgetsAndDisplayingMakesThemAll)
{
    // Counts the widgets of the whole application, inner parts of compound widgets included, so
    // only differences between two counts mean anything.
    const auto widgetCount = [] { return static_cast<int>(QApplication::allWidgets().size()); };
    const int before = widgetCount();
    const int raw = load(uir::RAW);
    const int loaded = widgetCount();
    // Setting a value must go to the stored state alone; the unchanged count on the next line
    // shows that it made no widget.
    ui::setCtrlVal(raw, RAW_ADC3, 1.5);
    EXPECT_EQ(widgetCount(), loaded);
    ui::displayPanel(raw);
    const int controls = static_cast<int>(ui::rawPanelDefinition().controls.size());
    // Loading may make the panel's own window and its frame, so the bound is half the number of
    // controls and not zero.
    EXPECT_LT(loaded - before, controls / 2);
    // One widget for each control would only equal this bound; the growth has to exceed it.
    EXPECT_GT(widgetCount() - loaded, controls);
}

TEST_F(ToolkitHiddenPanelsTest, APanelShownAfterItsControlsWereSetLooksAsIfTheyWereSetWhileShown)
{
    const int setWhileHidden = load(uir::PANELMAIN);
    setEverything(setWhileHidden);
    ui::displayPanel(setWhileHidden);
    // Qt may shade the edge of a glyph's first drawing a little differently
    // from later ones: only later drawings are compared.
    drawn(setWhileHidden);

    // A second copy of the same panel, loaded while the first is still open; the two handles keep
    // separate state.
    const int setWhileShown = load(uir::PANELMAIN);
    ui::displayPanel(setWhileShown);
    const QImage initial = drawn(setWhileShown);
    setEverything(setWhileShown);
    const QImage changed = drawn(setWhileShown);

    // Guards the next check: if setEverything() changed nothing visible, equal images would prove
    // nothing.
    EXPECT_NE(initial, changed);
    // Both images are at least the second drawing of their panel: this one was drawn once above
    // with the result dropped, the other once for initial.
    EXPECT_EQ(drawn(setWhileHidden), changed);
}

TEST_F(ToolkitHiddenPanelsTest, WhatIsSetBeforeThePanelIsShownReadsBackTheSameAfterwards)
{
    const int main = load(uir::PANELMAIN);
    setEverything(main);
    // One reader serves both moments, before and after display, so the two tuples differ only if
    // the panel's state does.
    const auto readAll = [main] {
        int inverted = 0, lamp = 0, visible = 0, dimmed = 0, colour = 0, z = 0;
        double threshold = 0, maximum = 0;
        std::string readout, chip, label, caption;
        ui::getCtrlVal(main, PANELMAIN_RING_INV1, &inverted);
        ui::getCtrlVal(main, PANELMAIN_USB_ALIVE, &lamp);
        ui::getCtrlVal(main, PANELMAIN_NUM_VTH, &threshold);
        ui::getCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, &maximum);
        ui::getCtrlVal(main, PANELMAIN_TX_XADJ, &readout);
        ui::getCtrlVal(main, PANELMAIN_CHIP_TYPE, &chip);
        ui::getCtrlAttribute(main, PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE, &visible);
        ui::getCtrlAttribute(main, PANELMAIN_CLOCK1, ui::ATTR_DIMMED, &dimmed);
        ui::getCtrlAttribute(main, PANELMAIN_CLOCK1, ui::ATTR_ZPLANE_POSITION, &z);
        ui::getCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, &colour);
        ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, &label);
        ui::getCtrlAttribute(main, PANELMAIN_CMDQUIT, ui::ATTR_LABEL_TEXT, &caption);
        return std::make_tuple(inverted, lamp, threshold, maximum, readout, chip, visible, dimmed, z, colour,
                               label, caption);
    };
    const auto hidden = readAll();
    // The doubles can be compared exactly, since -1.5 and 0.5 have exact binary forms and are only
    // stored, not calculated.
    EXPECT_EQ(hidden, std::make_tuple(1, 1, -1.5, 0.5, std::string("49.000 %  "), std::string("VORX_4271"), 0,
                                      1, 0, 0xFFFF00, std::string("Threshold"), std::string("Stop")));
    ui::displayPanel(main);
    EXPECT_EQ(readAll(), hidden);
}

TEST_F(ToolkitHiddenPanelsTest, AskingForTheGeometryOfAControlOfAHiddenPanelGivesWhatItWillHave)
{
    const int hidden = load(uir::PANELMAIN);
    const int displayed = load(uir::PANELMAIN);
    ui::displayPanel(displayed);
    for (const int control : {PANELMAIN_CHECKBOX_DEBUG, PANELMAIN_ADC1, PANELMAIN_TEXTMSG, PANELMAIN_NUM_VTH})
        for (const auto attr : {ui::ATTR_WIDTH, ui::ATTR_HEIGHT, ui::ATTR_TOP, ui::ATTR_LEFT}) {
            // The two start values differ, so a call that writes nothing cannot make both sides
            // equal by accident.
            int fromHidden = -1, fromDisplayed = -2;
            EXPECT_EQ(ui::getCtrlAttribute(hidden, control, attr, &fromHidden), 0);
            ui::getCtrlAttribute(displayed, control, attr, &fromDisplayed);
            EXPECT_EQ(fromHidden, fromDisplayed) << control << " attribute " << attr;
        }
}

TEST_F(ToolkitHiddenPanelsTest, WhatTheOperatorTypesOrClicksIsTheControlsValue)
{
    // The numbers are top, left, height and width: 120 high and 300 wide.
    const int panel = ui::newPanel(0, "Typing", 100, 100, 120, 300);
    const int name = ui::newCtrl(panel, ui::ControlKind::String, "Name", 30, 20);
    const int toggle = ui::newCtrl(panel, ui::ControlKind::ToggleButton, "Hold", 70, 20);
    ui::displayPanel(panel);
    // The cast gives null for any other widget class, and the assertion then ends the test before
    // the pointer is used.
    auto *line = qobject_cast<QLineEdit *>(ui::testing::controlWidget(panel, name));
    ASSERT_NE(line, nullptr);
    // No Enter key and no change of focus is simulated before the value is read, so the text must
    // count as the value while it is still being typed.
    QTest::keyClicks(line, "abc");
    QTest::mouseClick(ui::testing::controlWidget(panel, toggle), Qt::LeftButton);
    std::string typed;
    int held = 0;
    ui::getCtrlVal(panel, name, &typed);
    ui::getCtrlVal(panel, toggle, &held);
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(held, 1);
}

} // namespace
