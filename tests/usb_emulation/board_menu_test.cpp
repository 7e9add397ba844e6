// The Board menu on emulated chips: a board whose chip another program (say
// another user's copy) holds is listed as such once this copy has met the
// claim, and the board it drives as its own.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "src/app/board_menu.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "tests/support/settled_link.h"
#include "tests/usb_emulation/usb_emulation_fixture.h"

namespace
{

class EmulatedBoardMenu : public EmulatedUsbTest
{
  protected:
    // The entries of the Board menu once it has opened and the link has listed the boards.
    static QStringList openBoardMenu()
    {
        auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        QMenu *menu = nullptr;
        for (QAction *action : window->menuBar()->actions())
            if (action->text() == "&Board")
                menu = action->menu();
        emit menu->aboutToShow();
        usblink::settle();
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries << action->text();
        entries.sort();
        return entries;
    }
    static QString line(const std::string &serial, const std::string &description, BoardUse use)
    {
        return QString::fromStdString(boardLine(serial, description, use));
    }
};

TEST_F(EmulatedBoardMenu, ABoardWhoseChipAnotherProgramHoldsIsListedAsSuch)
{
    usbemu::EmulatedFtdiChip &held = plugIn("VORX_4271-EV");
    plugIn("VORX_4270-EV");
    held.setClaimedElsewhere(true);
    useCompleteSettings();
    runProgram({"--board", "EMU2"}, [] {
        EXPECT_EQ(openBoardMenu(), QStringList({line("EMU1", "VORX_4271-EV", BoardUse::Free),
                                                line("EMU2", "VORX_4270-EV", BoardUse::ThisCopy)}));
        ASSERT_TRUE(switchToBoard("EMU1"));
        fireTimerSettled(PANELMAIN, PANELMAIN_TIMER);
        EXPECT_EQ(BoardConnected, 0);
        EXPECT_EQ(openBoardMenu(), QStringList({line("EMU1", "VORX_4271-EV", BoardUse::AnotherProgram),
                                                line("EMU2", "VORX_4270-EV", BoardUse::Free)}));
    });
}

} // namespace
