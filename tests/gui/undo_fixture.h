// The panels and the virtual board with the program's own callbacks and the
// undo journal started, as start-up leaves them.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <string>
#include <vector>

#include "src/app/board_sync.h"
#include "src/app/callback_table.h"
#include "src/app/panel_values.h"
#include "src/app/undo_recording.h"
#include "src/app/undo_settings.h"
#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"
#include "tests/support/widget_events.h"

// What the board holds: the sixteen DAC codes and the control register.
struct BoardState {
    std::array<int, 16> codes{};
    uint32_t reg = 0;
    bool operator==(const BoardState &) const = default;
};

inline BoardState boardNow()
{
    BoardState state;
    vboard::VirtualBoard &board = settledBoard();
    for (int channel = 0; channel < 16; ++channel)
        state.codes[channel] = board.dacCode(channel);
    state.reg = board.controlRegister();
    return state;
}

// The panels' settings and the board together.
struct Seen {
    undo::PanelSettings settings;
    BoardState board;
    bool operator==(const Seen &) const = default;
};

inline Seen seenNow()
{
    return {undo::currentSettings(), boardNow()};
}

class UndoTest : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        registerProgramCallbacks();
        // As start-up leaves it without a settings file: the board given
        // everything the panels show.
        adoptMainPanelSwitches();
        replayPanelToBoard();
        undo::startJournal();
    }

    // An operator's action, as a remote client's or a macro's change is made.
    static void operate(int panel, int control, double value)
    {
        ASSERT_EQ(ui::operateCtrl(panel, control, value), 0) << control;
    }
    static void operate(int panel, int control, int value)
    {
        ASSERT_EQ(ui::operateCtrl(panel, control, value), 0) << control;
    }

    static QWidget *widget(int panel, int control)
    {
        ui::displayPanel(panel);
        return ui::testing::controlWidget(panel, control);
    }

    static QMenu *editMenu()
    {
        auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        for (QAction *entry : window->menuBar()->actions())
            if (entry->text() == "Edi&t")
                return entry->menu();
        return nullptr;
    }

    static QAction *editItem(int index) { return editMenu()->actions().at(index); }

    static std::vector<std::string> names() { return undo::stepNames(); }
};
