// Shared by the settings tests: the main and register panels loaded and a
// VORX_4270-EV virtual board connected, everything reset around each test;
// and a temporary directory for the files.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "tests/support/fake_bus_clock.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

class TempDir
{
  public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    std::string file(const std::string &name) const { return (path_ / name).string(); }
    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PanelsOnVirtualBoard : public ::testing::Test
{
  protected:
    void SetUp() override { restart(); }
    void TearDown() override { stop(); }

    // A fresh program: panels at their resource defaults, board just connected.
    void restart()
    {
        stop();
        start();
    }

    static int mainInt(int control)
    {
        int value = -1;
        ui::getCtrlVal(PANELMAIN, control, &value);
        return value;
    }
    static double mainDouble(int control)
    {
        double value = 0.0;
        ui::getCtrlVal(PANELMAIN, control, &value);
        return value;
    }
    static int registerInt(int control)
    {
        int value = -1;
        ui::getCtrlVal(PANEL3WIRE, control, &value);
        return value;
    }
    static bool bit(int n) { return (AmpRegImage >> n) & 1u; }

  private:
    void start()
    {
        ui::testing::setDelayHandler([this](double seconds) { clock.advance(seconds); });
        PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
        PANEL3WIRE = ui::loadPanel(0, "main.uir", uir::PANEL3WIRE);
        ASSERT_GE(PANELMAIN, 0);
        ASSERT_GE(PANEL3WIRE, 0);
        settledBoard().enable("VORX_4270-EV");
        ASSERT_EQ(init_usb(), 1);
        settledBoard().clearHistory();
    }
    static void stop() { resetAllForTest(); }
    FakeBusClock clock;
};
