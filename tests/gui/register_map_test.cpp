// The register map and the DAC codes: the window follows the register and the
// codes whoever changes them, a word or a field entered there (or over the
// remote interface) reaches the board exactly as the same switches flipped by
// hand, and what cannot be entered is refused with nothing loaded.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "remote/command_processor.h"
#include "src/app/board_sync.h"
#include "src/app/callback_table.h"
#include "src/app/register_image.h"
#include "src/app/register_layout.h"
#include "src/app/settings_file.h"
#include "src/app/undo_recording.h"
#include "tests/gui/board_control_fixture.h"
#include "workbench/register_map.h"
#include "workbench/register_map_testing.h"
#include "workbench/word_text.h"

namespace
{

using workbench::RegisterMapWindow;

// Fixture for driving the register map window, the panels and the remote interface against one
// virtual board. A typical test changes something by hand, by window entry or by command, calls
// looked() to bring the window up to date, then compares its cells with AmpRegImage and with what
// the board holds. The processor is a member, so observe() rebuilds the panels and the board
// around it but keeps its state.
class RegisterMap : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        // The base fixture comes first because the callbacks and the register map started next
        // work on the panels and the board it sets up.
        BoardControlTest::SetUp();
        registerProgramCallbacks();
        startRegisterMap();
        BoardConnected = 1; // as start-up marks a board it opened
    }

    // Goes through the View menu's callback, as the operator does, and returns the window. A test
    // must call this before it uses part(), looked() or a cell helper, because window() is null
    // until the first opening.
    static RegisterMapWindow *open()
    {
        open_register_map(uir::MENUBAR, MENUBAR_VIEW_REGISTER_MAP, nullptr, PANELMAIN);
        return workbench::testing::window();
    }

    // Finds a widget by its Qt object name. findChild gives null when the name or the type does
    // not match, so renaming a widget in the window makes the helpers here dereference null.
    template <typename Part> static Part *part(const char *name)
    {
        return workbench::testing::window()->findChild<Part *>(name);
    }

    // The window once its timer has looked at the program.
    static RegisterMapWindow &looked()
    {
        // Calls the refresh directly instead of waiting for the timer, so a test decides exactly
        // when the window catches up.
        workbench::testing::window()->showState();
        return *workbench::testing::window();
    }

    static QString shown(const char *label) { return part<QLabel>(label)->text(); }

    // The Image column of a bit's row (bit 31 is the first row).
    static QString bitShown(int bit) { return part<QTableWidget>("bitTable")->item(31 - bit, 3)->text(); }

    // Rows here run upwards from channel 0, unlike the bit table, where bit 30 is in row 1. Column
    // 2 holds the decimal code.
    static QString codeShown(int channel) { return part<QTableWidget>("dacTable")->item(channel, 2)->text(); }

    // Types the text and clicks the button, so parsing, refusal and loading all run as they would
    // for an operator. The outcome is left in entryMessage.
    static void enterWord(const std::string &text)
    {
        part<QLineEdit>("wordEntry")->setText(QString::fromStdString(text));
        part<QPushButton>("enterWord")->click();
    }

    // The field is the index in the combo box, not a bit number, so these tests depend on the
    // order of its entries.
    static void enterField(int field, const std::string &text)
    {
        part<QComboBox>("fieldChoice")->setCurrentIndex(field);
        part<QLineEdit>("fieldEntry")->setText(QString::fromStdString(text));
        part<QPushButton>("enterField")->click();
    }

    std::string answer(const std::string &line)
    {
        const remote::LineResult result = processor.execute(line);
        EXPECT_FALSE(result.error) << line << ": " << remote::formatError(*result.error);
        return result.answer.value_or("<none>");
    }

    // What the board received and what both panels show after an action,
    // from a fresh start.
    struct Observed {
        // Both histories keep their order, so two observations are equal only if the same words
        // arrived in the same sequence, not merely if they ended alike.
        std::vector<uint32_t> registerWords;
        std::vector<vboard::DacWord> dacWords;
        std::vector<int> switches;
        bool operator==(const Observed &) const = default;
    };
    Observed observe(const std::function<void()> &action)
    {
        // Tears down and sets up again within one test so that two actions start from the same
        // state. The results are held by value and outlive the next call; a window opened earlier
        // has to be opened again inside the action.
        TearDown();
        SetUp();
        action();
        Observed seen{settledBoard().registerHistory(), settledBoard().dacHistory(), {}};
        for (int control = PANEL3WIRE_PREBUF_D; control <= PANEL3WIRE_PREBUF_CTRL; ++control)
            seen.switches.push_back(switchValue(PANEL3WIRE, control));
        // These main panel controls are compared too, because a register word must also move the
        // switches and clock lights there that show the same bits.
        for (const int control : {PANELMAIN_RING_INV4, PANELMAIN_CH11_AN, PANELMAIN_DLYADJ_POLARITY,
                                  PANELMAIN_SKEW_P_O, PANELMAIN_clock0_LED, PANELMAIN_clock1_LED})
            seen.switches.push_back(switchValue(PANELMAIN, control));
        return seen;
    }

    remote::CommandProcessor processor;
};

TEST_F(RegisterMap, TheWindowIsMadeOnFirstUseAndFollowsASwitchALoadAndAReplay)
{
    EXPECT_EQ(workbench::testing::window(), nullptr);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(workbench::testing::window()->isVisible());
    EXPECT_EQ(shown("loadedText").toStdString(), "nothing loaded since the program started");

    // Compares two sources separately: the loaded text with the word held by the board, and the
    // image text and 32 bit cells with AmpRegImage. A window that copied one into the other would
    // be caught whenever they differ.
    const auto expectChipShown = [] {
        const uint32_t chip = settledBoard().controlRegister();
        looked();
        EXPECT_TRUE(shown("loadedText").startsWith(QString::fromStdString(workbench::hexText(chip))))
            << shown("loadedText").toStdString();
        EXPECT_TRUE(shown("imageText").startsWith(QString::fromStdString(workbench::hexText(AmpRegImage))));
        for (int bit = 0; bit < 32; ++bit)
            EXPECT_EQ(bitShown(bit), reglayout::bitOf(AmpRegImage, bit) ? "1" : "0") << "bit " << bit;
    };

    ASSERT_EQ(ui::operateCtrl(PANELMAIN, PANELMAIN_RING_INV1, 1), 0);
    EXPECT_EQ(bitShown(30), "0") << "nothing is redrawn before the timer looks";
    expectChipShown();
    EXPECT_EQ(bitShown(30), "1");

    // The process id in the name keeps test programs running side by side from overwriting each
    // other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("register-map-" + std::to_string(::getpid()) + ".cfg"))
            .string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // RestoreSettings reads the file.
    std::ofstream(file)
        << "INV1 0\nINV2 0\nINV3 1\nINV4 0\nDLYADJ_POLARITY 0\nTAPTHRESH 1\nCLKSEL 1\n"
           "TUNE4 0.0900\nTUNE3 0.1574\nTUNE2 0.1681\nTUNE1 0.3\nDLYADJ 0.0000\nCLKAMPL -1.9000\n"
           "AMPLADJ -1.1000\nXADJ -2.0000\nVTH -1.1000\nPHADJ 0.0000\nSKEW 0.0000\nVDDSHC -0.7500\n"
           "VDDSHD -0.7500\nCH8_AN 0\nCH9_AN 0\nCH10_AN 1\nCH11_AN 1\n";
    ASSERT_EQ(RestoreSettings(file), 0);
    std::filesystem::remove(file);
    expectChipShown();
    // INV3 1 in the file becomes bit 28, and CLKSEL 1 becomes bit 24.
    EXPECT_EQ(bitShown(28), "1");
    EXPECT_EQ(bitShown(24), "1");

    // CH11_AN is bit 4, which the file had just set to 1, so the 0 seen after the replay can only
    // come from this change.
    ui::setCtrlVal(PANELMAIN, PANELMAIN_CH11_AN, 0);
    replayPanelToBoard();
    expectChipShown();
    EXPECT_EQ(bitShown(4), "0");

    // Searched by type without a name, so the check relies on finding the window's refresh timer
    // first.
    QTimer *refresh = workbench::testing::window()->findChild<QTimer *>();
    EXPECT_TRUE(refresh->isActive());
    workbench::testing::window()->hide();
    EXPECT_FALSE(refresh->isActive()) << "a hidden window reads nothing";
}

TEST_F(RegisterMap, EachBitTellsItsDefaultWritersAndTwin)
{
    open();
    QTableWidget *bits = part<QTableWidget>("bitTable");
    // Columns 5, 6 and 7 hold the default, the writers and the twin. Bits 25 and 26 are crossed:
    // the switch with the same label on the main panel writes the other bit of the pair, and the
    // table has to say so.
    const struct {
        int bit;
        const char *defaultValue, *writers, *twin;
    } rows[] = {
        {0, "0", "operator, automatic pre-buffer", ""},
        {4, "1", "operator, the restore, by a load", "main panel"},
        {5, "1", "operator, the restore", "main panel"},
        {9, "0", "operator, taps", ""},
        {15, "0", "nothing", ""},
        {24, "0", "operator, the restore, by a load", ""},
        {25, "0", "operator, the restore", "main panel (writes bit 26)"},
        {26, "0", "operator, the restore", "main panel (writes bit 25)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bit);
        EXPECT_EQ(bits->item(31 - row.bit, 5)->text(), row.defaultValue);
        EXPECT_EQ(bits->item(31 - row.bit, 6)->text(), row.writers);
        EXPECT_EQ(bits->item(31 - row.bit, 7)->text(), row.twin);
    }
    // Selecting row 6, which is bit 25, fills the description. It must tell apart the main panel
    // switch that writes the same bit, SKEW_P_O, from the twin by label, DLYADJ_POLARITY, which
    // writes bit 26.
    bits->setCurrentCell(31 - 25, 0);
    const QString description = shown("bitDescription");
    EXPECT_TRUE(description.contains("\"Phase Polarity bit25\"")) << description.toStdString();
    EXPECT_TRUE(description.contains("and PANELMAIN_SKEW_P_O on the main panel"))
        << description.toStdString();
    EXPECT_TRUE(
        description.contains("twin on the main panel is PANELMAIN_DLYADJ_POLARITY, which writes bit 26"))
        << description.toStdString();
}

TEST_F(RegisterMap, AnEnteredWordFlipsTheSwitchesAsAHandWould)
{
    // The delay polarity, a pre-buffer, a tap cell, the output clock and a
    // tap inversion, from an image of 0.
    const unsigned word = (1u << 25) | (1u << 0) | (1u << 9) | (1u << 24) | (1u << 27);
    // The order of this list matters, because the histories are compared word by word: the delay
    // polarity comes first, then bits 0, 9, 24 and 27. An entry that flipped them in another order
    // would send different words on the way.
    const Observed byHand = observe([] {
        for (const auto &[control, value] : {std::pair{PANEL3WIRE_DLYADJ_POLARITY, 1},
                                             {PANEL3WIRE_PREBUF_D, 1},
                                             {PANEL3WIRE_CH6_DIG, 1},
                                             {PANEL3WIRE_OUT_CLK_SEL, 1},
                                             {PANEL3WIRE_RING_INV4, 1}})
            ASSERT_EQ(ui::operateCtrl(PANEL3WIRE, control, value), 0);
    });
    // The delay polarity's commit loads twice: the clock delay's reapply, then its bit.
    ASSERT_EQ(byHand.registerWords.size(), 6u);
    // Each load sends the whole image, so the last word carries all five bits: 0x0B000000 from
    // bits 27, 25 and 24, plus 0x200 and 0x1.
    EXPECT_EQ(byHand.registerWords.back(), word);

    // The same word in four spellings, two through the window and two through the remote
    // interface. The underscore in the hex form only groups digits.
    const struct {
        const char *how;
        std::function<void()> enter;
    } entries[] = {
        {"hex entry",
         [] {
             open();
             enterWord("0x0B00_0201");
         }},
        {"decimal entry",
         [word] {
             open();
             enterWord(std::to_string(word));
         }},
        {"REGister #H", [this] { answer("REG #H0B000201"); }},
        {"REGister decimal", [this, word] { answer("REGister:IMAGe " + std::to_string(word)); }},
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.how);
        EXPECT_EQ(observe(entry.enter), byHand);
        // The query answers in decimal whatever the entry's base was, here 184549889.
        EXPECT_EQ(answer("REG?"), std::to_string(word));
    }
}

// However many switches a word flips, it is one step of the undo journal, and
// undoing it puts back the word before.
TEST_F(RegisterMap, AnEnteredWordIsOneUndoStep)
{
    // Starting the journal just before the entry leaves the count of one to that entry alone.
    undo::startJournal();
    const unsigned before = AmpRegImage;
    EXPECT_EQ(answer("REG #H0B000201"), "<none>");
    ASSERT_EQ(undo::stepNames().size(), 1u);
    EXPECT_EQ(undo::stepNames().front(), "Register: " + workbench::hexText(before) + " → 0x0B000201");
    ASSERT_TRUE(undo::undoStep());
    // Both sides are checked: an undo that restored only the image would leave the board holding
    // the entered word.
    EXPECT_EQ(AmpRegImage, before);
    EXPECT_EQ(settledBoard().controlRegister(), before);
}

TEST_F(RegisterMap, AFieldEntryChangesOnlyThatFieldsBits)
{
    // INV3 goes before INV1 because the field entry flips the lower bit first, 28 and then 30, and
    // the histories must match in order.
    const Observed byHand = observe([] {
        ASSERT_EQ(ui::operateCtrl(PANEL3WIRE, PANEL3WIRE_RING_INV3, 1), 0);
        ASSERT_EQ(ui::operateCtrl(PANEL3WIRE, PANEL3WIRE_RING_INV1, 1), 0);
    });
    const Observed byField = observe([] {
        open();
        enterField(9, "#HA"); // the tap inversions 4, 3, 2, 1 as 1010
    });
    EXPECT_EQ(byField, byHand);
    // The field starts at bit 27, so its lowest bit lands there: 0xA shifted by 27 is 0x50000000,
    // which is bits 28 and 30. The board still holds the state of byField, the last action
    // observed.
    EXPECT_EQ(settledBoard().controlRegister(), (1u << 28) | (1u << 30));
}

TEST_F(RegisterMap, DerivedBitsAreMarkedAndTheEntrySaysWhichItChanged)
{
    open();
    enterWord("#H200"); // digital cell 6, which the taps write
    looked();
    EXPECT_TRUE(shown("entryMessage").contains("next tap move rewrites: 9."))
        << shown("entryMessage").toStdString();
    QTableWidget *bits = part<QTableWidget>("bitTable");
    // Italic in column 2 marks a bit that the program derives and may rewrite. Bit 27 is the
    // contrast, a tap inversion that only follows what was set.
    EXPECT_TRUE(bits->item(31 - 9, 2)->font().italic());
    EXPECT_TRUE(bits->item(31 - 0, 2)->font().italic()) << "the pre-buffers while AUTO";
    EXPECT_FALSE(bits->item(31 - 27, 2)->font().italic());

    // Switching the pre-buffers to Manual changes who owns bit 0 without entering a word, so the
    // mark has to follow the mode and not just the bit number.
    ASSERT_EQ(ui::operateCtrl(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, 0), 0);
    looked();
    EXPECT_FALSE(bits->item(31 - 0, 2)->font().italic()) << "the operator's own while Manual";
}

TEST_F(RegisterMap, WhatCannotBeEnteredIsRefusedAndNothingIsLoaded)
{
    open();
    // Covers a word with an unused bit (0x8000 is bit 15), one just past 32 bits, trailing
    // letters, an overlong text, a value too big for a four-bit field, and a field that includes
    // bit 15.
    const struct {
        std::function<void()> enter;
        const char *said;
    } refusals[] = {
        {[] { enterWord("0x8000"); }, "bits 15 are not used"},
        {[] { enterWord("0x1_0000_0000"); }, "Not a word"},
        {[] { enterWord("12abc"); }, "Not a word"},
        {[] { enterWord(std::string(65, '1')); }, "Not a word"},
        {[] { enterField(0, "16"); }, "takes a value of 0 to 15"},
        {[] { enterField(3, "1"); }, "bits 15 are not used"},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.said);
        refusal.enter();
        EXPECT_TRUE(shown("entryMessage").contains(refusal.said)) << shown("entryMessage").toStdString();
        // The count is not reset between cases, so one load by an earlier refusal would fail the
        // later ones too.
        EXPECT_EQ(registerLoads(), 0u);
    }

    // The refused words are 32768 (bit 15), #H80000000 (bit 31) and a negative one. DAC:CODE
    // exists only as a query, so its command form is an undefined header, and channels end at 15.
    const struct {
        const char *line;
        int code;
    } errors[] = {
        {"REG", -109},       {"REG 32768", -222},    {"REG #H80000000", -222}, {"REG -1", -222},
        {"REG ON", -104},    {"REG 1,2", -108},      {"REG 5 V", -138},        {"REG? 1", -108},
        {"DAC:CODE?", -109}, {"DAC:CODE? 16", -222}, {"DAC:CODE? ON", -104},   {"DAC:CODE 3", -113},
    };
    for (const auto &e : errors) {
        // Executed directly because answer() would fail the test on an error, which is what is
        // wanted here.
        const remote::LineResult result = processor.execute(e.line);
        ASSERT_TRUE(result.error) << e.line;
        EXPECT_EQ(result.error->code, e.code) << e.line << ": " << result.error->text;
        EXPECT_EQ(registerLoads(), 0u) << e.line;
    }
}

TEST_F(RegisterMap, TheCodesAreThoseLastSentAndTakenWhileTheBoardIsThere)
{
    open();
    applySlider(PANELMAIN_NUM_TUNE1, 0.3);
    const int code = loadedCode(9); // Tap 1's channel on a VORX_4270 board, as the board received it
    // Stops the test if the board holds no usable code, since the comparisons below would then
    // mean nothing.
    ASSERT_GE(code, 0);
    looked();
    EXPECT_EQ(codeShown(9), QString::number(code));
    EXPECT_EQ(part<QTableWidget>("dacTable")->item(9, 3)->text(), QString::asprintf("0x%03X", code));
    EXPECT_TRUE(part<QTableWidget>("dacTable")->item(9, 5)->text().contains("TAP1"));
    EXPECT_EQ(part<QTableWidget>("dacTable")->item(9, 4)->text(), "yes");
    // The answer is the code, 1 or 0 for whether the board took it, and the quoted names of what
    // drives the channel. Channel 5 serves two settings, and channel 14 has an empty name.
    EXPECT_EQ(answer("DAC:CODE? 9"), std::to_string(code) + ",1,\"TAP1\"");
    EXPECT_EQ(answer("DAC:CODE? 5"), std::to_string(lastDacCode(5)) + ",1,\"DELay:CLOCk,DELay:DATA\"");
    EXPECT_EQ(answer("DAC:CODE? 14"), std::to_string(lastDacCode(14)) + ",1,\"\"");

    // With the board gone the program still works out a new code, so the window must show that
    // last code but mark it "no". The expected value therefore comes from lastDacCode and not from
    // the board.
    settledBoard().unplug();
    applySlider(PANELMAIN_NUM_TUNE1, 0.1);
    settledBoard();
    looked();
    EXPECT_EQ(codeShown(9), QString::number(lastDacCode(9)));
    // Without this the checks would also pass if the slider move had changed nothing.
    EXPECT_NE(lastDacCode(9), code);
    EXPECT_EQ(part<QTableWidget>("dacTable")->item(9, 4)->text(), "no");
    EXPECT_TRUE(shown("linkText").startsWith("No board")) << shown("linkText").toStdString();
    EXPECT_EQ(answer("DAC:CODE? 9"), std::to_string(lastDacCode(9)) + ",0,\"TAP1\"");
}

} // namespace
