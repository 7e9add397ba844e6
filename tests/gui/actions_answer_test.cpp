// The File menu's actions and Auto Tune say in the main panel's status strip
// what they did; while a log or a recording runs the strip says so and its
// "Stop" item is the one that can be chosen; names saved without an
// extension get the extension of their kind; a panel reopens at its top.
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <filesystem>
#include <fstream>

#include "monitors/monitors.h"
#include "remote/macro_menu.h"
#include "src/app/dac_settings.h"
#include "src/app/navigation.h"
#include "src/app/settings_file.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"
#include "ui/file_types.h"

namespace
{

class ActionsAnswer : public ProgramTest
{
  protected:
    static QMainWindow *mainWindow()
    {
        return qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
    }
    static std::string message() { return mainWindow()->statusBar()->currentMessage().toStdString(); }
    static std::string notes()
    {
        std::string text;
        for (const QLabel *note : mainWindow()->statusBar()->findChildren<QLabel *>("statusNote"))
            text += note->text().toStdString() + "|";
        return text;
    }
    static bool enabled(const QString &item)
    {
        for (const QAction *action : mainWindow()->menuBar()->findChildren<QAction *>())
            if (action->text() == item)
                return action->isEnabled();
        ADD_FAILURE() << item.toStdString();
        return false;
    }
    // The file dialogs answer with this name, as an operator types it.
    void chooseFile(const std::string &name)
    {
        ui::testing::setFileSelectHandler([path = (directory / name).string()](
                                              const std::string &, ui::FileSelectMode, std::string *chosen) {
            *chosen = path;
            return 1;
        });
    }
    static void menu(void (*callback)(int, int, void *, int))
    {
        callback(uir::MENUBAR, 0, nullptr, PANELMAIN);
    }
};

TEST(FileTypes, TheFirstTypeOfferedGivesTheExtension)
{
    const struct {
        const char *spec;
        const char *path;
        const char *saved;
    } cases[] = {
        {"Settings (*.cfg);;All files (*)", "/home/op/op1", "/home/op/op1.cfg"},
        {"Settings (*.cfg);;All files (*)", "/home/op/op1.txt", "/home/op/op1.txt"},
        {"*.csv", "/data.d/day", "/data.d/day.csv"},
        {"*.png", "plot", "plot.png"},
        {"Macros (*.scpi);;All files (*)", "/m/sweep", "/m/sweep.scpi"},
        {"*.*", "/m/any", "/m/any"},
        {"All files (*)", "/m/any", "/m/any"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::withDefaultExtension(c.path, c.spec), c.saved) << c.spec;
}

TEST_F(ActionsAnswer, SavingAndOpeningSettingsSayTheFileAndTheCount)
{
    runProgram([this] {
        chooseFile("op1");
        menu(FileSaveAs);
        EXPECT_EQ(message(), "Saved the settings to op1.cfg");
        EXPECT_EQ(notes(), "Settings: op1.cfg|") << "the file saved is the file in use";
        EXPECT_TRUE(std::filesystem::exists(directory / "op1.cfg"));
        chooseFile("op1.cfg");
        menu(FileOpen);
        EXPECT_EQ(message(), "Restored 24 of 24 settings from op1.cfg");
        chooseFile("missing.cfg");
        menu(FileOpen);
        EXPECT_EQ(message(), "Unable to read missing.cfg; nothing restored");
    });
}

TEST_F(ActionsAnswer, RecordingAndLoggingShowTheirFileAndGreyWhatCannotBeChosen)
{
    runProgram([this] {
        EXPECT_FALSE(enabled("S&top Recording"));
        EXPECT_FALSE(enabled("Stop Lo&gging"));
        EXPECT_TRUE(enabled("&Log Readings..."));
        chooseFile("steps");
        menu(remote::RecordMacro);
        chooseFile("day");
        menu(log_readings);
        EXPECT_EQ(notes(),
                  "Settings: settings.cfg|Recording a macro to steps.scpi|Logging readings to day.csv|");
        EXPECT_TRUE(enabled("S&top Recording"));
        EXPECT_FALSE(enabled("&Record Macro..."));
        EXPECT_TRUE(enabled("Stop Lo&gging"));
        EXPECT_FALSE(enabled("&Log Readings..."));

        menu(stop_logging);
        EXPECT_EQ(message(), "Stopped logging readings; they are in day.csv");
        menu(remote::StopRecording);
        EXPECT_EQ(message(), "Stopped recording the macro");
        EXPECT_EQ(notes(), "Settings: settings.cfg|") << "the settings file in use stays";
        EXPECT_FALSE(enabled("S&top Recording"));
        EXPECT_FALSE(enabled("Stop Lo&gging"));
        EXPECT_TRUE(enabled("&Log Readings..."));
    });
}

TEST_F(ActionsAnswer, RunningAMacroSaysHowManyLinesRan)
{
    std::ofstream(directory / "two.scpi") << "DATA:VTH -1.2\n\nDATA:VTH -1.3\n";
    runProgram([this] {
        chooseFile("two.scpi");
        menu(remote::RunMacro);
        EXPECT_EQ(message(), "Ran 2 lines of the macro two.scpi");
    });
}

// Auto Tune applies the slider as a move of it would: the board holds what
// the panel says (the clock multiplier drives DAC channel 1).
TEST_F(ActionsAnswer, AutoTuneSaysWhatItSetAndTheBoardHoldsIt)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        const auto moveTo = [](double value) {
            ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_PHADJ, value);
            CB_DAC(PANELMAIN, PANELMAIN_NUM_PHADJ, ui::EVENT_COMMIT, nullptr, 0, 0);
            return settledBoard().dacCode(1);
        };
        const int atZero = moveTo(0.0);

        ASSERT_NE(moveTo(-1.14), atZero);
        clk_auto_tune(PANELMAIN, PANELMAIN_CLK_TUNE, ui::EVENT_COMMIT, nullptr, 0, 0);
        EXPECT_EQ(message(), "Auto Tune: Clock Multiplier set to 0.00");
        EXPECT_EQ(settledBoard().dacCode(1), atZero);
    });
}

TEST_F(ActionsAnswer, HelpReopensAtItsTop)
{
    runProgram([] {
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        QScrollBar *scroll =
            ui::testing::panelWidget(PANELHELP)->findChild<QScrollArea *>()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        ASSERT_GT(scroll->value(), 0);
        ui::hidePanel(PANELHELP);
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        EXPECT_EQ(scroll->value(), 0);
    });
}

} // namespace
