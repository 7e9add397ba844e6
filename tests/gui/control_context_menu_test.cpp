// The context menu of the setting controls, opened by a right-click as the
// person does: reset to default (one undo step, the board following), fine
// adjust for a slider, and the value copied to the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include <string>

#include "tests/gui/undo_fixture.h"

namespace
{

// The tests open a control's menu with a real context-menu event and then work it through its
// QAction objects, without a mouse. rightClick() delivers the event and finds the menu, entries()
// reads its texts, and choose() triggers one entry and closes the menu. A test that only reads the
// entries has to close the menu itself.
class ControlContextMenu : public UndoTest
{
  protected:
    // Right-clicks the control and gives the menu it opened, nullptr for none.
    static QMenu *rightClick(int panel, int control)
    {
        QWidget *w = widget(panel, control);
        const QPoint at(w->width() / 2, w->height() / 2);
        // The event carries the same point twice, in the widget's own coordinates and on the
        // screen; the centre is used so that it falls inside the control.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        // The search goes by object name among the control's children, so a menu left from an
        // earlier right-click would be found as well.
        return w->findChild<QMenu *>("controlContextMenu");
    }

    static QStringList entries(QMenu *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        return texts;
    }

    static void choose(QMenu *menu, const QString &entry)
    {
        // A text that matches no entry triggers nothing and reports nothing here; it shows only in
        // what the test expects afterwards.
        for (QAction *action : menu->actions())
            if (action->text() == entry)
                action->trigger();
        menu->close();
        // Carries out pending deleteLater() calls at once. Otherwise a closed menu still waiting
        // for deletion could be found by the next rightClick() on the same control.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static double initialOf(int panel, int control)
    {
        double initial = 0.0;
        ui::getCtrlAttribute(panel, control, ui::ATTR_DFLT_VALUE, &initial);
        return initial;
    }
};

TEST_F(ControlContextMenu, SlidersOfferResetFineAdjustAndCopySwitchesResetAndCopyIndicatorsNothing)
{
    QMenu *slider = rightClick(PANELMAIN, PANELMAIN_NUM_TUNE1);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(entries(slider), QStringList({"Reset to Default", "Fine adjust...", "Copy value"}));
    slider->close();
    // Only the first pair is spelled out; the braced ones after it take its type.
    for (const auto &[panel, control] : {std::pair{PANELMAIN, PANELMAIN_RING_INV1},
                                         {PANEL3WIRE, PANEL3WIRE_CH1_DIG},
                                         {PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL}}) {
        QMenu *menu = rightClick(panel, control);
        ASSERT_NE(menu, nullptr) << control;
        EXPECT_EQ(entries(menu), QStringList({"Reset to Default", "Copy value"})) << control;
        menu->close();
    }
    EXPECT_EQ(rightClick(PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR), nullptr);
    EXPECT_EQ(rightClick(PANELMAIN, PANELMAIN_CMDQUIT), nullptr);
}

TEST_F(ControlContextMenu, ResetToDefaultIsOneStepTheBoardFollows)
{
    const Seen initial = seenNow();
    operate(PANELMAIN, PANELMAIN_NUM_TUNE3, 0.4);
    operate(PANELMAIN, PANELMAIN_RING_INV3, 1);
    const Seen changed = seenNow();

    // Two moves and two resets make four steps, hence the size of 4 below, and together they bring
    // the board and panel back to the initial picture.
    choose(rightClick(PANELMAIN, PANELMAIN_NUM_TUNE3), "Reset to Default");
    EXPECT_EQ(doubleValueOf(PANELMAIN, PANELMAIN_NUM_TUNE3), initialOf(PANELMAIN, PANELMAIN_NUM_TUNE3));
    EXPECT_EQ(names().back(), "Reset Tap 3: 0.40000 → 0.15745");
    choose(rightClick(PANELMAIN, PANELMAIN_RING_INV3), "Reset to Default");
    EXPECT_EQ(names().back(), "Reset Tap 3 inversion: 1 → 0");
    EXPECT_EQ(names().size(), 4u);
    EXPECT_EQ(seenNow(), initial);

    // Two undos take back just the two resets, so the picture after the moves returns, not the
    // initial one.
    undo::undoStep();
    undo::undoStep();
    EXPECT_EQ(seenNow(), changed);
}

TEST_F(ControlContextMenu, FineAdjustOpensTheFinePanelForTheSlider)
{
    choose(rightClick(PANELMAIN, PANELMAIN_NUM_VTH), "Fine adjust...");
    ASSERT_NE(FinePanel, 0);
    EXPECT_EQ(ZoomedControl, PANELMAIN_NUM_VTH);
    int dimmed = 0;
    ui::getPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
}

TEST_F(ControlContextMenu, CopyValuePutsTheValueOnTheClipboard)
{
    operate(PANELMAIN, PANELMAIN_NUM_VTH, -1.25);
    choose(rightClick(PANELMAIN, PANELMAIN_NUM_VTH), "Copy value");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-1.25");
    choose(rightClick(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL), "Copy value");
    // This control's value is copied as the word it stands for, not as a number.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "AUTO");
}

} // namespace
