// Saving and restoring the settings file against the real panels and the
// virtual board.
#include <cmath>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "src/app/control_register.h"
#include "src/app/dac_settings.h"
#include "src/app/register_layout.h"
#include "src/app/settings_file.h"
#include "tests/gui/settings_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

// The lines of a file that differs from the panel defaults in every line.
std::vector<std::string> sampleLines()
{
    return {"INV1 1",       "INV2 0",         "INV3 1",          "INV4 0",          "DLYADJ_POLARITY 1",
            "TAPTHRESH 0",  "CLKSEL 1",       "TUNE4 0.0500",    "TUNE3 0.2000",    "TUNE2 0.3000",
            "TUNE1 0.0214", "DLYADJ -0.5000", "CLKAMPL -1.0000", "AMPLADJ -0.1235", "XADJ 1.2346",
            "VTH -1.1000",  "PHADJ -2.2000",  "SKEW -1.7500",    "VDDSHC -0.3000",  "VDDSHD -1.5000",
            "CH8_AN 1",     "CH9_AN 0",       "CH10_AN 0",       "CH11_AN 1"};
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + '\n';
    return text;
}

struct NumberLine {
    int control;
    double value; // as the sample file holds it
};
const NumberLine kSampleNumbers[] = {
    {PANELMAIN_NUM_TUNE4, 0.05},      {PANELMAIN_NUM_TUNE3, 0.2},   {PANELMAIN_NUM_TUNE2, 0.3},
    {PANELMAIN_NUM_TUNE1, 0.0214},    {PANELMAIN_NUM_DLYADJ, -0.5}, {PANELMAIN_NUM_CLKAMPL, -1.0},
    {PANELMAIN_NUM_AMPLADJ, -0.1235}, {PANELMAIN_NUM_XADJ, 1.2346}, {PANELMAIN_NUM_VTH, -1.1},
    {PANELMAIN_NUM_PHADJ, -2.2},      {PANELMAIN_NUM_SKEW, -1.75},  {PANELMAIN_NUM_VDDSHC, -0.3},
    {PANELMAIN_NUM_VDDSHD, -1.5},
};

struct SwitchLine {
    int control;
    int bit;
    int value; // as the sample file holds it
};
const SwitchLine kSampleSwitches[] = {
    {PANELMAIN_RING_INV1, 30, 1}, {PANELMAIN_RING_INV2, 29, 0},       {PANELMAIN_RING_INV3, 28, 1},
    {PANELMAIN_RING_INV4, 27, 0}, {PANELMAIN_DLYADJ_POLARITY, 25, 1}, {PANELMAIN_SKEW_P_O, 26, 0},
    {PANELMAIN_CH8_AN, 7, 1},     {PANELMAIN_CH9_AN, 6, 0},           {PANELMAIN_CH10_AN, 5, 0},
    {PANELMAIN_CH11_AN, 4, 1},
};

void commit(int panel, int control)
{
    CB_AmpReg(panel, control, ui::EVENT_COMMIT, nullptr, 0, 0);
}

class SettingsFile : public PanelsOnVirtualBoard
{
  protected:
    // Sets the panel to the sample values, the numbers with more decimals
    // than the file keeps.
    void setPanelToSample()
    {
        for (const SwitchLine &line : kSampleSwitches)
            ui::setCtrlVal(PANELMAIN, line.control, line.value);
        commit(PANELMAIN, PANELMAIN_CLOCK0); // selects clock 1
        for (const NumberLine &line : kSampleNumbers)
            ui::setCtrlVal(PANELMAIN, line.control, line.value);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.02142857142857143);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_AMPLADJ, -0.123456);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_XADJ, 1.23456);
    }

    // Every switch bit agrees with its main-panel switch, as CB_AmpReg keeps them.
    void expectSwitchBitsFollowSwitches()
    {
        for (const SwitchLine &line : kSampleSwitches)
            EXPECT_EQ(bit(line.bit), mainInt(line.control) != 0) << "bit " << line.bit;
        EXPECT_EQ(bit(24), mainInt(PANELMAIN_clock1_LED) == 1);
        EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
    }

    TempDir dir;
    const std::string path = dir.file("settings.cfg");
};

TEST_F(SettingsFile, SaveWritesTheTwentyFourLinesAndRestoreReproducesThem)
{
    setPanelToSample();
    ASSERT_EQ(SaveSettings(path), 1);
    EXPECT_EQ(readText(path), joined(sampleLines()));

    restart();
    ASSERT_EQ(RestoreSettings(path), 0);
    for (const NumberLine &line : kSampleNumbers)
        EXPECT_DOUBLE_EQ(mainDouble(line.control), line.value) << "control " << line.control;
    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_DLYADJ_2), -0.5); // restored with DLYADJ
    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_SKEW_2), -0.25);  // the replay mirrors SKEW at "Opposite Delay"
    for (const SwitchLine &line : kSampleSwitches) {
        EXPECT_EQ(mainInt(line.control), line.value) << "control " << line.control;
        EXPECT_EQ(bit(line.bit), line.value == 1) << "bit " << line.bit;
    }
    EXPECT_EQ(mainInt(PANELMAIN_clock1_LED), 1);
    EXPECT_EQ(mainInt(PANELMAIN_clock0_LED), 0);
    EXPECT_EQ(registerInt(PANEL3WIRE_OUT_CLK_SEL), 1);
    EXPECT_TRUE(bit(24));
    EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
    EXPECT_EQ(settledBoard().dacCode(8), 1072);  // VTH -1.1
    EXPECT_EQ(settledBoard().dacCode(1), 4095);  // PHADJ -2.2
    EXPECT_EQ(settledBoard().dacCode(13), 4095); // VDDSHD -1.5

    const std::string again = dir.file("again.cfg");
    ASSERT_EQ(SaveSettings(again), 1);
    EXPECT_EQ(readText(again), joined(sampleLines()));
}

// Tap 2's maximum follows the other taps; restoring must not clip Tap 2 to
// the maximum left by the taps that the file replaces.
TEST_F(SettingsFile, TapTwoIsRestoredBeyondTheMaximumTheOldTapsLeftIt)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.375);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE3, 0.5);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE4, 0.375);
    CB_DAC(PANELMAIN, PANELMAIN_NUM_TUNE1, ui::EVENT_COMMIT, nullptr, 0, 0);
    double maximum = 0.0;
    ui::getCtrlAttribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, &maximum);
    ASSERT_DOUBLE_EQ(maximum, 0.125);
    writeText(path, joined(sampleLines()));

    EXPECT_EQ(RestoreSettings(path), 0);

    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_TUNE2), 0.3);
    ui::getCtrlAttribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, &maximum);
    EXPECT_DOUBLE_EQ(maximum, 0.875); // what Tap 1 0.0214, Tap 3 0.2 and Tap 4 0.05 leave
}

TEST_F(SettingsFile, KeysAreMatchedInAnyLetterCase)
{
    std::vector<std::string> lines = sampleLines();
    lines[0] = "inv1 1";
    lines[6] = "ClkSel 1";
    lines[15] = "vTh -1.1000";
    lines[23] = "ch11_an 1";
    writeText(path, joined(lines));
    EXPECT_EQ(RestoreSettings(path), 0);
    EXPECT_EQ(mainInt(PANELMAIN_RING_INV1), 1);
    EXPECT_EQ(mainInt(PANELMAIN_clock1_LED), 1);
    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_VTH), -1.1);
}

TEST_F(SettingsFile, AMissingLineFailsItAndEveryLaterLine)
{
    std::vector<std::string> lines = sampleLines();
    lines.erase(lines.begin() + 15); // VTH
    writeText(path, joined(lines));
    const double phadjBefore = mainDouble(PANELMAIN_NUM_PHADJ);
    const int ch10Before = mainInt(PANELMAIN_CH10_AN);

    const int result = RestoreSettings(path);

    EXPECT_EQ(result, 9);
    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_XADJ), 1.2346); // line 15, restored
    EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_PHADJ), phadjBefore);
    EXPECT_EQ(mainInt(PANELMAIN_CH10_AN), ch10Before);
    expectSwitchBitsFollowSwitches();
    ASSERT_TRUE(restoreReport(result));
    EXPECT_EQ(restoreReport(result)->text, "Unable to Restore All Settings.  15 of 24 Restored");
}

TEST_F(SettingsFile, AnEmptyFileFailsEveryLineButStillLoadsTheRegisterAndReplaysTheSliders)
{
    writeText(path, "");
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -1.1);

    EXPECT_EQ(RestoreSettings(path), 24);

    // Clock line (clock 0 selected, none was), the final load, and one load
    // at the end of each of the thirteen replayed sliders.
    EXPECT_EQ(settledBoard().registerHistory().size(), 15u);
    EXPECT_EQ(mainInt(PANELMAIN_clock0_LED), 1);
    EXPECT_EQ(mainInt(PANELMAIN_clock1_LED), 0);
    EXPECT_EQ(settledBoard().dacCode(8), 1072);
    expectSwitchBitsFollowSwitches();
    EXPECT_TRUE(bit(4) && bit(5)); // CH11_AN and CH10_AN are on at load
}

TEST_F(SettingsFile, AFileThatCannotBeOpenedChangesNothing)
{
    const auto snapshot = [this] {
        std::vector<double> values;
        for (const NumberLine &line : kSampleNumbers)
            values.push_back(mainDouble(line.control));
        for (const SwitchLine &line : kSampleSwitches)
            values.push_back(mainInt(line.control));
        values.push_back(mainInt(PANELMAIN_clock0_LED));
        values.push_back(mainInt(PANELMAIN_clock1_LED));
        values.push_back(registerInt(PANEL3WIRE_CH11_AN));
        return values;
    };
    const auto before = snapshot();

    EXPECT_EQ(RestoreSettings(dir.file("missing.cfg")), -1);
    EXPECT_EQ(RestoreSettings(dir.path().string()), -1);
    // Only a regular file holds settings: a device reads without end and a
    // FIFO without a writer blocks its opening.
    const std::string device = dir.file("device.cfg");
    std::filesystem::create_symlink("/dev/zero", device);
    EXPECT_EQ(RestoreSettings(device), -1);
    const std::string fifo = dir.file("fifo.cfg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RestoreSettings(fifo), -1);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(AmpRegImage, 0u);
    EXPECT_TRUE(settledBoard().registerHistory().empty());
    EXPECT_TRUE(settledBoard().dacHistory().empty());
}

// One line of the sample file replaced by text that cannot be used: only
// that line fails, its control keeps its value, every other line restores.
TEST_F(SettingsFile, AValueOrKeyThatCannotBeUsedFailsOnlyItsLine)
{
    const struct {
        int line; // 0-based
        std::string text;
        int control;
        bool isNumber;
    } cases[] = {
        {0, "INV1" + std::string(60, 'X') + " 1", PANELMAIN_RING_INV1, false},
        {1, "INV2 99999999999999999999", PANELMAIN_RING_INV2, false},
        {20, "CH8_AN -2147483649", PANELMAIN_CH8_AN, false},
        {2, "INV3 nan", PANELMAIN_RING_INV3, false},
        {21, "CH9_AN INF", PANELMAIN_CH9_AN, false},
        {8, "TUNE3 nan", PANELMAIN_NUM_TUNE3, true},
        {14, "XADJ INF", PANELMAIN_NUM_XADJ, true},
        {15, "VTH -Infinity", PANELMAIN_NUM_VTH, true},
        {16, "PHADJ 1e999", PANELMAIN_NUM_PHADJ, true},
        {19, "VDDSHD NaN", PANELMAIN_NUM_VDDSHD, true},
        {12, "CLKAMPLITUDE -1.0000", PANELMAIN_NUM_CLKAMPL, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        std::vector<std::string> lines = sampleLines();
        lines[c.line] = c.text;
        writeText(path, joined(lines));
        const auto value = [&] { return c.isNumber ? mainDouble(c.control) : mainInt(c.control); };
        const double before = value();

        EXPECT_EQ(RestoreSettings(path), 1);

        EXPECT_EQ(value(), before);
        EXPECT_DOUBLE_EQ(mainDouble(PANELMAIN_NUM_SKEW), -1.75); // a later line
        expectSwitchBitsFollowSwitches();
    }
}

TEST_F(SettingsFile, AClockLineNotAcceptedKeepsTheClockThePanelShows)
{
    commit(PANELMAIN, PANELMAIN_CLOCK0); // clock 1
    std::vector<std::string> lines = sampleLines();
    lines[6] = "CLKSEL 99999999999";
    writeText(path, joined(lines));

    EXPECT_EQ(RestoreSettings(path), 1);
    EXPECT_EQ(mainInt(PANELMAIN_clock1_LED), 1);
    EXPECT_EQ(mainInt(PANELMAIN_clock0_LED), 0);
    EXPECT_TRUE(bit(24));
    EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
}

TEST_F(SettingsFile, TheClockLineSelectsClockOneForOneAndClockZeroOtherwise)
{
    for (const auto &[text, clock1] :
         {std::pair{"CLKSEL 1", true}, {"CLKSEL 0", false}, {"CLKSEL 7", false}}) {
        SCOPED_TRACE(text);
        std::vector<std::string> lines = sampleLines();
        lines[6] = text;
        writeText(path, joined(lines));
        EXPECT_EQ(RestoreSettings(path), 0);
        EXPECT_EQ(mainInt(PANELMAIN_clock1_LED), clock1 ? 1 : 0);
        EXPECT_EQ(mainInt(PANELMAIN_clock0_LED), clock1 ? 0 : 1);
        EXPECT_EQ(bit(24), clock1);
    }
}

TEST_F(SettingsFile, ASwitchLineWithoutValueLeavesTheNextLineItsKey)
{
    std::vector<std::string> lines = sampleLines();
    lines[0] = "INV1";
    lines[1] = "INV2 1";
    writeText(path, joined(lines));

    EXPECT_EQ(RestoreSettings(path), 1);
    EXPECT_EQ(mainInt(PANELMAIN_RING_INV2), 1);
    EXPECT_TRUE(bit(29));
    EXPECT_EQ(settledBoard().controlRegister(), AmpRegImage);
}

TEST_F(SettingsFile, TheClockLineIsSavedAsTheClockTheBoardRunsOn)
{
    const auto savedClockLine = [this] {
        EXPECT_EQ(SaveSettings(path), 1);
        return readText(path).substr(readText(path).find("CLKSEL"), 8);
    };
    // No clock selected yet: the register's clock bit is clear, clock 0.
    EXPECT_EQ(mainInt(PANELMAIN_clock0_LED), 0);
    EXPECT_EQ(savedClockLine(), "CLKSEL 0");
    commit(PANELMAIN, PANELMAIN_CLOCK0); // selects clock 1
    EXPECT_EQ(savedClockLine(), "CLKSEL 1");
    commit(PANELMAIN, PANELMAIN_CLOCK1); // selects clock 0
    EXPECT_EQ(savedClockLine(), "CLKSEL 0");
}

TEST_F(SettingsFile, LinesAfterTheTwentyFourthAreNotRead)
{
    writeText(path, joined(sampleLines()) + "INV1 0\nEXTRA 5\ngarbage");
    EXPECT_EQ(RestoreSettings(path), 0);
    EXPECT_EQ(mainInt(PANELMAIN_RING_INV1), 1);
}

// Whatever a file holds, only its first 64 KiB are read: what lies beyond is
// as if the file ended there.
TEST_F(SettingsFile, OnlyTheFirst64KiBAreReadWhateverTheFileHolds)
{
    constexpr std::size_t kBound = 64 * 1024;
    std::vector<std::string> lines = sampleLines();
    lines.back() = "CH11_AN 0"; // on at load
    const std::string firstLines = joined(std::vector<std::string>(lines.begin(), lines.end() - 1));
    // The last line padded so that it ends exactly at the bound, and one byte later.
    const std::string lastLine = lines.back();
    const std::string endsAtBound =
        firstLines + std::string(kBound - firstLines.size() - lastLine.size(), ' ') + lastLine;
    const std::string endsBeyond =
        firstLines + std::string(kBound - firstLines.size() - lastLine.size() + 1, ' ') + lastLine;
    const struct {
        const char *name;
        std::string text;
        std::uint64_t sparseSize; // the file is then extended to this size with a hole
        int notRestored;
    } cases[] = {
        {"a complete file then 2 GiB of zero bytes", joined(lines), 2ull << 30, 0},
        {"the last value ends at the bound", endsAtBound, 0, 0},
        {"the last value ends one byte beyond", endsBeyond, 0, 1},
        {"a 16 MiB number on the eighth line",
         joined(std::vector<std::string>(lines.begin(), lines.begin() + 7)) + "TUNE4 " +
             std::string(16 << 20, '7') + "\n" +
             joined(std::vector<std::string>(lines.begin() + 8, lines.end())),
         0, 17},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeText(path, c.text);
        if (c.sparseSize) {
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.sparseSize)), 0);
        }

        EXPECT_EQ(RestoreSettings(path), c.notRestored);

        EXPECT_EQ(mainInt(PANELMAIN_RING_INV1), 1);                        // the first line
        EXPECT_EQ(mainInt(PANELMAIN_CH11_AN), c.notRestored == 0 ? 0 : 1); // the last line
        expectSwitchBitsFollowSwitches();
    }
}

// The restore writes some bits straight into the image; the register panel
// then shows the image all the same, every switch its bit, and the crossed
// delay polarity its main-panel twin.
TEST_F(SettingsFile, AfterARestoreTheRegisterPanelShowsTheRegister)
{
    writeText(path, joined(sampleLines()));
    EXPECT_EQ(RestoreSettings(path), 0);
    EXPECT_EQ(registerInt(PANEL3WIRE_RING_INV1), 1);
    EXPECT_EQ(registerInt(PANEL3WIRE_DLYADJ_POLARITY), 1);
    EXPECT_EQ(registerInt(PANEL3WIRE_CH8_AN), 1);
    EXPECT_EQ(registerInt(PANEL3WIRE_CH11_AN), 1);
    EXPECT_EQ(registerInt(PANEL3WIRE_OUT_CLK_SEL), 1);
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches) {
        const board::RegisterBit &bit = board::kRegisterBits[row.bit];
        if (bit.writesNothing || (bit.twinBit != board::kNoTwin && bit.twinBit != row.bit))
            continue;
        EXPECT_EQ(registerInt(row.registerSwitch), (AmpRegImage >> row.bit) & 1) << "bit " << row.bit;
    }
}

} // namespace
