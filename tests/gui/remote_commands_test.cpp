// SCPI commands on the panels and the virtual board: a remote change takes
// the operator's path, a query answers what the panel shows, and bad input
// is refused with its standard error while the interface stays usable.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "remote/command_processor.h"
#include "remote/parameter_values.h"
#include "src/app/callback_table.h"
#include "src/app/panel_values.h"
#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class RemoteCommands : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        registerProgramCallbacks();
    }

    std::string answer(const std::string &line)
    {
        const remote::LineResult result = processor.execute(line);
        EXPECT_FALSE(result.error) << line << ": " << remote::formatError(*result.error);
        return result.answer.value_or("<none>");
    }

    int errorOf(const std::string &line)
    {
        const remote::LineResult result = processor.execute(line);
        return result.error ? result.error->code : 0;
    }

    // What the board and the panels show after an action.
    struct Observed {
        std::vector<vboard::DacWord> dacWords;
        std::vector<uint32_t> registerWords;
        std::vector<double> mainValues;
        std::vector<int> registerSwitches;
        bool operator==(const Observed &) const = default;
    };

    Observed observe(const std::function<void()> &action)
    {
        TearDown();
        SetUp();
        action();
        Observed seen{settledBoard().dacHistory(), settledBoard().registerHistory(), {}, {}};
        for (int control = PANELMAIN_USB_ALIVE; control <= PANELMAIN_CHIP_TYPE; ++control) {
            double number = 0.0;
            int state = 0;
            if (ui::getCtrlVal(PANELMAIN, control, &number) == 0)
                seen.mainValues.push_back(number);
            else if (ui::getCtrlVal(PANELMAIN, control, &state) == 0)
                seen.mainValues.push_back(state);
        }
        for (int control = PANEL3WIRE_PREBUF_D; control <= PANEL3WIRE_PREBUF_CTRL; ++control)
            seen.registerSwitches.push_back(switchValue(PANEL3WIRE, control));
        return seen;
    }

    remote::CommandProcessor processor;
};

TEST_F(RemoteCommands, ARemoteChangeTakesTheOperatorsPathToTheBoard)
{
    const struct {
        const char *line;
        std::function<void()> byHand;
    } cases[] = {
        {"TAP1 0.3", [] { applySlider(PANELMAIN_NUM_TUNE1, 0.3); }},
        {"tap3 0.45", [] { applySlider(PANELMAIN_NUM_TUNE3, 0.45); }},
        {"DATA:VTH -1.5", [] { applySlider(PANELMAIN_NUM_VTH, -1.5); }},
        {"DELay:DATA -0.5", [] { applySlider(PANELMAIN_NUM_DLYADJ_2, -0.5); }},
        {"SKEW:CLOC MAX", [] { applySlider(PANELMAIN_NUM_SKEW_2, 0.0); }},
        {"DEL:POL PAR", [] { commitSwitch(PANELMAIN, PANELMAIN_DLYADJ_POLARITY, 1); }},
        {"TAP1:INV ON", [] { commitSwitch(PANELMAIN, PANELMAIN_RING_INV1, 1); }},
        {"REGister:BIT30 1", [] { commitSwitch(PANEL3WIRE, PANEL3WIRE_RING_INV1, 1); }},
        {"REG:BIT25 1", [] { commitSwitch(PANEL3WIRE, PANEL3WIRE_DLYADJ_POLARITY, 1); }},
        {"CLOCk:SELect 1", [] { commitSwitch(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, 1); }},
        {"ANAL:CELL8 1", [] { commitSwitch(PANELMAIN, PANELMAIN_CH8_AN, 1); }},
    };
    for (const auto &c : cases) {
        const Observed byHand = observe(c.byHand);
        const Observed remotely = observe([this, &c] { EXPECT_EQ(errorOf(c.line), 0) << c.line; });
        EXPECT_FALSE(byHand.registerWords.empty()) << c.line;
        EXPECT_TRUE(byHand == remotely) << c.line;
    }
}

TEST_F(RemoteCommands, QueriesAnswerWhatThePanelsShow)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE2, 0.5);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV3, 1);
    ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_CH1_DIG_4, 1);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_ADC1, -0.125);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEMP, std::string("32.00 degC"));
    AmpRegImage = 0x81000010; // bit 24: clock 1
    EXPECT_EQ(answer("TAP2?;TAP3:INV?;REG:BIT31?"), "0.5;1;1");
    EXPECT_EQ(answer("MEAS:DCYC1?;:MEAS:TEMP?"), "-0.125;32.00");
    EXPECT_EQ(answer("CLOC:SEL?"), "1");
    EXPECT_EQ(answer("REGister?"), std::to_string(0x81000010u));
    AmpRegImage = 0x436F5031; // bits 5, 25 and 30 as a restore writes them, the switches untouched
    EXPECT_EQ(answer("REG:BIT5?;BIT25?;BIT30?;BIT6?"), "1;1;1;0");
    AmpRegImage = 0x81000010;
    EXPECT_EQ(answer("SYST:CHIP?"), "\"VORX_4270\"");

    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEMP, std::string("X.XX degC"));
    ui::setCtrlVal(PANELMAIN, PANELMAIN_clock0_LED, 1);
    AmpRegImage = 0x80000010; // clock 0
    EXPECT_EQ(answer("MEAS:TEMP?;:CLOC:SEL?"), "9.91E+37;0");
}

TEST_F(RemoteCommands, TheIdentityNamesTheBoardAndTheProgramVersion)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEXTMSG, std::string("V 1.0.9"));
    EXPECT_EQ(answer("*IDN?"), "VORXLABS,VORX_4270-EV,VB000001,1.0.9");
}

TEST_F(RemoteCommands, AValueOutOfRangeIsRefusedAndNothingReachesTheBoard)
{
    ASSERT_EQ(errorOf("TAP3 0.5;TAP4 0.375;TAP1 0.375"), 0);
    double tap2Maximum = 0.0;
    ui::getCtrlAttribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, &tap2Maximum);
    ASSERT_LT(tap2Maximum, 0.5);
    settledBoard().clearHistory();

    for (const char *line : {"TAP1 0.376", "TAP2 0.5", "DATA:CROS -4.01", "CLOC:AMPL -2", "SKEW:DATA 1e300"})
        EXPECT_EQ(errorOf(line), -222) << line;
    EXPECT_TRUE(settledBoard().dacHistory().empty());
    EXPECT_TRUE(settledBoard().registerHistory().empty());
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.375);
    EXPECT_EQ(answer("SYST:ERR?"), "-222,\"Data out of range;0 to 0.375\"");
}

TEST_F(RemoteCommands, BadCommandsGiveTheirStandardErrorAndLeaveTheInterfaceUsable)
{
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"FOO 1", -113},        {"TAP1:FOO 1", -113},    {"MEAS:TEMP 20", -113}, {"*RST?", -113},
        {"TAP5 0.1", -114},     {"REG:BIT32?", -114},    {"TAP1", -109},         {"TAP1 0.1,0.2", -108},
        {"*IDN? 1", -108},      {"CLOC:ATUN 1", -108},   {"TAP1 'x'", -104},     {"TAP1 ON", -224},
        {"TAP1:INV ONE", -224}, {"DEL:POL AUTO", -224},  {"MMEM:LOAD 5", -104},  {"TAP1 0.1 V", -138},
        {"TAP1:INV 1V", -138},  {"*ESE 256", -222},      {"*SRE ON", -104},      {"TAP1? 0.1", -104},
        {"TAP1? MID", -224},    {"TAP1:INV? MIN", -108}, {"*ESR? MIN", -108},    {"TAP1 0.1 V2X", -131},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.line), c.code) << c.line;
    EXPECT_EQ(answer("*OPC?"), "1");
    EXPECT_EQ(answer("SYST:ERR:COUN?"), "16");
}

TEST_F(RemoteCommands, ASwitchGivenANumberTakesItRoundedZeroIsOff)
{
    const struct {
        const char *number;
        const char *state;
    } cases[] = {{"0", "0"},   {"-0.49", "0"}, {"2", "1"},  {"-0.6", "1"},
                 {"0.5", "1"}, {"1E3", "1"},   {"0.0", "0"}};
    for (const auto &c : cases) {
        EXPECT_EQ(answer(std::string("TAP2:INV ") + c.number + ";INV?"), c.state) << c.number;
        EXPECT_EQ(bit(chipRegister(), 29), std::string(c.state) == "1") << c.number;
    }
}

TEST_F(RemoteCommands, SlidersNameTheirLimitsAndValueAtLoadBothWays)
{
    ASSERT_EQ(errorOf("TAP1 0.3;TAP3 0.4"), 0);
    double tap2Maximum = 0.0;
    ui::getCtrlAttribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, &tap2Maximum);
    const struct {
        const char *query;
        std::string answer;
    } cases[] = {
        {"DATA:VTH? MIN", "-2"},
        {"DATA:VTH? MAX", "0"},
        {"DATA:VTH? DEF", "-1.1"},
        {"TAP1? MAXIMUM", "0.375"},
        {"TAP1? DEFAULT", "0.02142857142857143"},
        {"TAP2? MAX", remote::formatNumber(tap2Maximum)}, // follows the other taps
        {"CLOC:PEAK? MIN", "-1.5"},
        {"CLOC:PEAK? MAX", "-0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(answer(c.query), c.answer) << c.query;
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), -1.1); // a limit's query changes nothing

    ASSERT_EQ(errorOf("DATA:VTH -2;:TAP1 DEF;:DATA:VTH DEFault"), 0);
    EXPECT_EQ(answer("TAP1?;:DATA:VTH?"), "0.02142857142857143;-1.1");
    EXPECT_EQ(loadedCode(8), static_cast<int>(4095 - 975 * (-1.1 + 4.2)));

    ASSERT_EQ(errorOf("TAP1 0.375;:TAP3 0.5;:TAP4 0.375"), 0); // Tap 2's value at load no longer fits
    EXPECT_EQ(errorOf("TAP2 DEF"), -222);
}

TEST_F(RemoteCommands, NegativeZeroIsStoredAsZero)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("remote-zero-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int failure = 0;
    remote::CommandProcessor inFolder(remote::SettingsFolder::open(folder.string(), &failure));
    const remote::LineResult result = inFolder.execute("TAP1 -0.0;:DATA:VTH -0;:MMEM:STOR 'zero.cfg'");
    ASSERT_FALSE(result.error) << remote::formatError(*result.error);
    EXPECT_FALSE(std::signbit(value(PANELMAIN, PANELMAIN_NUM_TUNE1)));
    EXPECT_FALSE(std::signbit(value(PANELMAIN, PANELMAIN_NUM_VTH)));
    std::stringstream saved;
    saved << std::ifstream(folder / "zero.cfg").rdbuf();
    std::filesystem::remove_all(folder);
    EXPECT_NE(saved.str().find("TUNE1 0.0000"), std::string::npos) << saved.str();
    EXPECT_EQ(saved.str().find("-0.0000"), std::string::npos) << saved.str();
}

TEST_F(RemoteCommands, ErrorsSetTheirEventBitsWhichTheStatusByteSummarises)
{
    EXPECT_EQ(answer("*ESR?;*STB?"), "0;0");
    EXPECT_EQ(errorOf("FOO"), -113);      // command error
    EXPECT_EQ(errorOf("TAP1 0.5"), -222); // execution error
    EXPECT_EQ(answer("*STB?"), "4");      // errors queued, no event enabled
    EXPECT_EQ(answer("*ESE 16;*ESE?;*STB?"), "16;36");
    EXPECT_EQ(answer("*SRE 32;*SRE?;*STB?"), "32;100");
    EXPECT_EQ(answer("*ESR?"), "48");
    EXPECT_EQ(answer("*ESR?;*STB?"), "0;4"); // read and cleared; the queue is not
    EXPECT_EQ(answer("*OPC;*ESR?"), "1");
    EXPECT_EQ(errorOf("FOO"), -113);
    ASSERT_EQ(errorOf("*CLS"), 0);
    EXPECT_EQ(answer("*ESR?;*STB?;SYST:ERR:COUN?;*ESE?;*SRE?"), "0;0;0;16;32");
}

TEST_F(RemoteCommands, AllErrorsAreReadOutAtOnceOldestFirst)
{
    EXPECT_EQ(answer("SYST:ERR:ALL?"), "0,\"No error\"");
    EXPECT_EQ(errorOf("FOO"), -113);
    EXPECT_EQ(errorOf("TAP1 0.5"), -222);
    EXPECT_EQ(answer("SYST:ERR:COUN?;:SYSTem:ERRor:ALL?;:SYST:ERR:COUN?"),
              "2;-113,\"Undefined header;FOO\",-222,\"Data out of range;0 to 0.375\";0");
    EXPECT_EQ(answer("SYST:ERR?"), "0,\"No error\"");
}

TEST_F(RemoteCommands, NonDecimalNumbersSetWhatADecimalOneSets)
{
    EXPECT_EQ(answer("*OPT?"), "0");
    EXPECT_EQ(answer("*ESE #H24;*ESE?;*SRE #B100000;*SRE?;*ESE #Q377;*ESE?"), "36;32;255");
    EXPECT_EQ(answer("TAP1:INV #H1;INV?;:CLOC:SEL #B1;SEL?"), "1;1");
    EXPECT_EQ(answer("DATA:VTH #H0;VTH?"), "0");
    EXPECT_EQ(errorOf("*ESE #H100"), -222);
}

TEST_F(RemoteCommands, TheSelfTestPassesWhileThePanelsItOperatesAreLoaded)
{
    EXPECT_EQ(answer("*TST?"), "0");
    const int registerPanel = PANEL3WIRE;
    PANEL3WIRE = 0;
    EXPECT_EQ(answer("*TST?"), "1");
    PANEL3WIRE = registerPanel;
}

// Its query answers the register image, as every REG:BITn? does.
TEST_F(RemoteCommands, ARegisterBitThatNoSwitchWritesSetsTheSwitchOnly)
{
    settledBoard().clearHistory();
    ASSERT_EQ(errorOf("REG:BIT31 1"), 0);
    EXPECT_EQ(intValueOf(PANEL3WIRE, PANEL3WIRE_CH1_DIG_4), 1);
    EXPECT_EQ(answer("REG:BIT31?"), "0");
    EXPECT_TRUE(settledBoard().registerHistory().empty());
    EXPECT_FALSE(bit(AmpRegImage, 31));
    ASSERT_EQ(errorOf("REG:BIT30 1"), 0); // the next load still leaves the bit 0
    EXPECT_FALSE(bit(chipRegister(), 31));
}

TEST_F(RemoteCommands, AnErrorsTextIsCutAtTheLimit)
{
    const std::string name = "/nonexistent-directory/" + std::string(400, 'n');
    EXPECT_EQ(errorOf("MMEM:LOAD '" + name + "'"), -256);
    const std::string text = "File name not found;" + name;
    EXPECT_EQ(answer("SYST:ERR?"), "-256,\"" + text.substr(0, remote::kMaxErrorTextLength) + "\"");
}

TEST_F(RemoteCommands, TheFirstErrorStopsTheRestOfItsLine)
{
    EXPECT_EQ(errorOf("TAP1 0.3;FOO;TAP1 0.2"), -113);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
}

TEST_F(RemoteCommands, AUnitAfterASemicolonIsTakenBelowThePreviousPathOrFromTheRoot)
{
    EXPECT_EQ(answer("CLOC:MULT -1;AMPL -1.5;PEAK?;:DATA:VTH -1;TAP2:INV 1;INV?"), "-0.75;1");
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_PHADJ), -1.0);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_CLKAMPL), -1.5);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), -1.0);
}

TEST_F(RemoteCommands, ControlsTheOperatorCannotReachNowAreRefused)
{
    EXPECT_EQ(errorOf("REG:BIT15 1"), -221); // an indicator
    EXPECT_EQ(errorOf("REG:BIT23 1"), -221);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE, 0);
    EXPECT_EQ(errorOf("ANAL:AMPL -1"), -221);
    ui::setPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, 1);
    EXPECT_EQ(errorOf("TAP1 0.1"), -221);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.02142857142857143);
    EXPECT_EQ(answer("TAP1?"), "0.02142857142857143"); // queries still answer
}

TEST_F(RemoteCommands, AutoTuneIsPressedLikeTheButton)
{
    ASSERT_EQ(errorOf("CLOC:MULT -1.2"), 0);
    settledBoard().clearHistory();
    ASSERT_EQ(errorOf("CLOC:ATUNe"), 0);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_PHADJ), 0.0);
    EXPECT_FALSE(settledBoard().dacHistory().empty()); // the board takes the 0.00 the panel shows
}

TEST_F(RemoteCommands, ResetBringsTheSettingsBackToTheirValuesAtLoadThroughTheBoard)
{
    ASSERT_EQ(errorOf("TAP1 0.3;:TAP2 0.1;:TAP3 0.5;:TAP4 0.3;:TAP1:INV 1;:CLOC:SEL 1;:DATA:VTH -2;"
                      ":ANAL:CELL11 0;:REG:PREB MAN;:DEL:POL 1"),
              0);
    settledBoard().clearHistory();
    ASSERT_EQ(errorOf("*RST"), 0);
    EXPECT_EQ(answer("TAP1?;:TAP2?;:TAP3?;:TAP4?"),
              "0.02142857142857143;0.16808510638297872;0.1574468085106383;0.09");
    EXPECT_EQ(answer("TAP1:INV?;:CLOC:SEL?;:DATA:VTH?;:ANAL:CELL11?;:REG:PREB?;:DEL:POL?"), "0;0;-1.1;1;1;0");
    EXPECT_EQ(loadedCode(8), static_cast<int>(4095 - 975 * (-1.1 + 4.2)));
    EXPECT_EQ(chipRegister(), AmpRegImage);
    EXPECT_EQ(bit(AmpRegImage, 30), false);
    EXPECT_EQ(bit(AmpRegImage, 24), false);
}

} // namespace
