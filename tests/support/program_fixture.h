// Runs the whole program in the test process: start-up on the virtual board
// (or none), an inspection from inside the event loop, then Quit. Works in a
// scratch directory so that settings.cfg is the test's own; message boxes
// are recorded and answered at once.
#pragma once

#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/instance_guard.h"
#include "program/program_main.h"
#include "src/app/program_ending.h"
#include "src/app/startup.h"
#include "tests/support/reset_all.h"
#include "tests/support/virtual_board_fixture.h"
#include "ui/main_uir.h"

class ProgramTest : public VirtualBoardTest
{
  protected:
    void SetUp() override
    {
        VirtualBoardTest::SetUp();
        previousDirectory = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() /
                    ("vorx-program-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::create_directories(directory);
        std::filesystem::current_path(directory);
        // The board guards of a test are its own, so that tests running side
        // by side, and a copy of the program on the machine, do not meet.
        platform::testing::setGuardNamespace(directory.string() + "/");
        freshProgram();
    }

    // The program as at process start, with popups and the delay replaced.
    // The virtual boards keep their state.
    void freshProgram()
    {
        resetProgramForTest();
        ui::testing::setMessageHandler([this](const std::string &title, const std::string &text) {
            messages.push_back(title + "|" + text);
        });
        ui::testing::setDelayHandler([this](double seconds) {
            delays.push_back(seconds);
            clock.advance(seconds);
        });
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(directory);
        VirtualBoardTest::TearDown();
    }

    // Runs the program to its Quit: `inspect` runs once the event loop is
    // running, then the program quits through its Quit button's callback.
    // Start-up must get that far and end with status 0.
    void runProgram(const std::function<void()> &inspect = {}) { runProgram({}, inspect); }

    // The same, with these command-line options.
    void runProgram(std::vector<std::string> options, const std::function<void()> &inspect)
    {
        bool inspected = false;
        ASSERT_EQ(startProgram(std::move(options),
                               [&inspected, &inspect] {
                                   inspected = true;
                                   if (inspect)
                                       inspect();
                               }),
                  0);
        ASSERT_TRUE(inspected) << "the program ended before its event loop ran the inspection";
    }

    // Starts the program as runProgram does and returns its exit status, for
    // a start that may end before the event loop. An inspection not run by
    // then never runs.
    int startProgram(std::vector<std::string> options = {}, const std::function<void()> &inspect = {})
    {
        const QObject run;
        QTimer::singleShot(0, &run, [inspect] {
            if (inspect)
                inspect();
            QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
        });
        options.insert(options.begin(), "vorx-control");
        std::vector<char *> argv;
        for (std::string &option : options)
            argv.push_back(option.data());
        argv.push_back(nullptr);
        return ProgramMain(static_cast<int>(options.size()), argv.data());
    }

    static int intValue(int panel, int control)
    {
        int value = -1;
        ui::getCtrlVal(panel, control, &value);
        return value;
    }
    static std::string textValue(int panel, int control)
    {
        std::string value;
        ui::getCtrlVal(panel, control, &value);
        return value;
    }
    static int visible(int panel, int control)
    {
        int value = -1;
        ui::getCtrlAttribute(panel, control, ui::ATTR_VISIBLE, &value);
        return value;
    }
    static int panelVisible(int panel)
    {
        int value = -1;
        ui::getPanelAttribute(panel, ui::ATTR_PANEL_VISIBLE, &value);
        return value;
    }

    std::filesystem::path directory;
    std::filesystem::path previousDirectory;
    std::vector<std::string> messages;
    static inline int runs = 0;
};
