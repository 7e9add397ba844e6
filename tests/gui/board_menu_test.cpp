// Several boards on one computer seen from the running program: the status
// strip counts the others, the Board menu lists them as it opens and
// switches to one,
// which is brought to the panel as after a replug, and a board another copy
// drives is neither opened nor switched to.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "board_window/board_control_commands.h"
#include "board_window/virtual_board_window.h"

#include "platform/instance_guard.h"
#include "src/app/board_menu.h"
#include "src/app/control_register.h"
#include "src/app/state.h"
#include "src/board_guard.h"
#include "src/link_thread.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class BoardMenuTest : public ProgramTest
{
  protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        vboard::board(0).enable("VORX_4270-EV", "A1");
        vboard::board(1).enable("VORX_4271-EV", "B2");
    }

    static std::string stateText()
    {
        auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        return window->statusBar()->findChild<QLabel *>("statusState")->text().toStdString();
    }
    static void tick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }

    struct Entry {
        QString text;
        bool enabled;
        bool checked;
        bool operator==(const Entry &) const = default;
    };
    static QMenu *boardMenu()
    {
        auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        for (QAction *action : window->menuBar()->actions())
            if (action->text() == "&Board")
                return action->menu();
        return nullptr;
    }
    // Opens the Board menu as the pointer does and gives its entries once the
    // link thread has listed the boards.
    static std::vector<Entry> openBoardMenu()
    {
        QMenu *menu = boardMenu();
        emit menu->aboutToShow();
        usblink::settle();
        std::vector<Entry> entries;
        for (const QAction *action : menu->actions())
            entries.push_back({action->text(), action->isEnabled(), action->isChecked()});
        return entries;
    }
    static void choose(const QString &serial)
    {
        for (QAction *action : boardMenu()->actions())
            if (action->text().startsWith(serial + " "))
                action->trigger();
    }
    static QString line(const std::string &serial, const std::string &description, BoardUse use)
    {
        return QString::fromStdString(boardLine(serial, description, use));
    }
};

TEST_F(BoardMenuTest, TheLastBoardIsTakenAndTheStripSaysHowToChooseTheOther)
{
    runProgram([] {
        EXPECT_EQ(openedBoard().serialNumber, "B2");
        EXPECT_EQ(
            stateText(),
            "Connected: board B2, VORX_4271-EV (virtual); 1 other board present: choose it in the Board "
            "menu, or start another copy with --board SERIAL");
        vboard::board(0).unplug();
        tick();
        EXPECT_EQ(stateText(), "Connected: board B2, VORX_4271-EV (virtual)");
    });
}

TEST_F(BoardMenuTest, SwitchingBringsTheOtherBoardToThePanelAndStaysWithItAfterAReplug)
{
    runProgram([] {
        ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_RING_INV1, 1);
        CB_AmpReg(PANEL3WIRE, PANEL3WIRE_RING_INV1, ui::EVENT_COMMIT, nullptr, 0, 0);
        ASSERT_TRUE(switchToBoard("A1"));
        EXPECT_EQ(BoardConnected, 0);
        tick();
        EXPECT_EQ(openedBoard().serialNumber, "A1");
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_CHIP_TYPE), "VORX_4270"); // the chip of the board now driven
        EXPECT_TRUE(vboard::board(0).controlRegister() & (1u << 30));      // the panel, brought to it
        EXPECT_FALSE(platform::InstanceGuard(boardGuardName("A1")).held());
        EXPECT_TRUE(platform::InstanceGuard(boardGuardName("B2")).held()); // given up
        vboard::board(0).unplug();
        tick();
        vboard::board(0).plug();
        tick();
        EXPECT_EQ(openedBoard().serialNumber, "A1"); // not the last one listed
        EXPECT_EQ(BoardConnected, 1);
    });
}

TEST_F(BoardMenuTest, ABoardAnotherCopyDrivesIsListedAsSuchAndNeitherOpenedNorSwitchedTo)
{
    const platform::InstanceGuard otherCopy(boardGuardName("B2"));
    runProgram([] {
        EXPECT_EQ(openedBoard().serialNumber, "A1");
        EXPECT_FALSE(switchToBoard("B2"));
        EXPECT_EQ(BoardConnected, 1);
        EXPECT_EQ(openBoardMenu(),
                  (std::vector<Entry>{{line("A1", "VORX_4270-EV", BoardUse::ThisCopy), false, true},
                                      {line("B2", "VORX_4271-EV", BoardUse::AnotherCopy), false, false}}));
    });
    EXPECT_EQ(boardLine("B2", "VORX_4271-EV", BoardUse::AnotherCopy),
              "B2   VORX_4271-EV   VORX_4271   driven by another copy of this user");
}

// The menu lists the boards present each time it opens, and choosing a free
// board switches to it.
TEST_F(BoardMenuTest, TheMenuListsTheBoardsAsItOpensAndItsEntrySwitches)
{
    runProgram([] {
        EXPECT_EQ(openBoardMenu(),
                  (std::vector<Entry>{{line("A1", "VORX_4270-EV", BoardUse::Free), true, false},
                                      {line("B2", "VORX_4271-EV", BoardUse::ThisCopy), false, true}}));
        choose("A1");
        tick();
        EXPECT_EQ(openedBoard().serialNumber, "A1");
        EXPECT_EQ(openBoardMenu(),
                  (std::vector<Entry>{{line("A1", "VORX_4270-EV", BoardUse::ThisCopy), false, true},
                                      {line("B2", "VORX_4271-EV", BoardUse::Free), true, false}}));
        vboard::board(1).unplug();
        EXPECT_EQ(openBoardMenu(),
                  (std::vector<Entry>{{line("A1", "VORX_4270-EV", BoardUse::ThisCopy), false, true}}));
        vboard::board(0).unplug();
        tick();
        EXPECT_EQ(openBoardMenu(), (std::vector<Entry>{{"No board present", false, false}}));
    });
}

// The board's window and its control socket work on the board the program
// drives, whichever place it has in the list; plugged in again from the
// window, a board keeps its serial number.
TEST_F(BoardMenuTest, TheBoardWindowAndTheControlSocketFollowTheBoardInUse)
{
    runProgram([] {
        board_window::VirtualBoardWindow window;
        board_window::BoardControlCommands commands;
        const auto windowTick = [&window] { QMetaObject::invokeMethod(window.refreshTimer(), "timeout"); };
        auto *serial = window.findChild<QLabel *>("serialNumberLabel");
        auto *plug = window.findChild<QPushButton *>("plugButton");
        ASSERT_NE(serial, nullptr);
        ASSERT_NE(plug, nullptr);
        EXPECT_EQ(serial->text(), "B2");

        EXPECT_EQ(commands.run("unplug"), "ok");
        EXPECT_FALSE(vboard::board(1).plugged());
        EXPECT_TRUE(vboard::board(0).plugged());
        windowTick();
        EXPECT_EQ(plug->text(), "Plug");
        plug->click();
        EXPECT_TRUE(vboard::board(1).plugged());
        EXPECT_EQ(vboard::board(1).serialNumber(), "B2");

        ASSERT_TRUE(switchToBoard("A1"));
        tick();
        windowTick();
        EXPECT_EQ(serial->text(), "A1");
        EXPECT_EQ(commands.run("unplug"), "ok");
        EXPECT_FALSE(vboard::board(0).plugged());
        EXPECT_TRUE(vboard::board(1).plugged());
    });
}

} // namespace
