// Undo and redo of the settings' changes: each kind of change is one step
// named after what it changed, and undoing it puts back the panels and the
// board (its DAC codes and control register), through the controls' own
// operations; a drag is one step, a load and *RST one step each, and the
// journal keeps hundreds of steps.
#include <QTest>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

#include "remote/command_processor.h"
#include "src/app/settings_file.h"
#include "src/app/slider_table.h"
#include "tests/gui/undo_fixture.h"

namespace
{

// The items that differ, as changes from what is shown to what was expected.
std::string differing(const undo::PanelSettings &shown, const undo::PanelSettings &expected)
{
    // Each difference reads from the shown value to the expected one. If no item differs, the
    // caller's failed comparison is put down to the board.
    std::string text;
    for (int i = 0; i < undo::kItemCount; ++i)
        if (shown.values[i] != expected.values[i])
            text += undo::changeText(i, shown.values[i], expected.values[i]) + "; ";
    return text.empty() ? "the board differs" : text;
}

// One row of the table below. The default on prepare lets a row leave it out, and an empty
// std::function tests false, so the loop can skip it.
struct ChangeCase {
    const char *what;
    std::function<void()> change;
    const char *name;                // the step's name
    std::function<void()> prepare{}; // before the step, not part of it
};

TEST_F(UndoTest, EachKindOfChangeIsOneStepThatUndoAndRedoPutBackOnPanelAndBoard)
{
    // The expected names spell out the start-up values, such as 0.02143 for Tap 1, so a changed
    // default on a panel has to be changed here too.
    const ChangeCase cases[] = {
        {"a slider", [] { operate(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.21); }, "Tap 1: 0.02143 → 0.21000"},
        {"a main-panel switch", [] { operate(PANELMAIN, PANELMAIN_RING_INV2, 1); }, "Tap 2 inversion: 0 → 1"},
        {"a delay polarity, which reapplies its delay",
         [] { operate(PANELMAIN, PANELMAIN_DLYADJ_POLARITY, 1); }, "Delay polarity: 0 → 1"},
        {"a register-panel switch with a twin", [] { operate(PANEL3WIRE, PANEL3WIRE_RING_INV1, 1); },
         "Bit 30 (Tap 1 inversion): 0 → 1"},
        {"a bit the taps write, set by hand", [] { operate(PANEL3WIRE, PANEL3WIRE_CH1_DIG, 0); },
         "Bit 14 (Digital cell 1): 1 → 0"},
        {"the output clock's button", [] { operate(PANELMAIN, PANELMAIN_CLOCK0, 0); },
         "Bit 24 (Output clock): 0 → 1"},
        {"the pre-buffer mode", [] { operate(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, 0); },
         "Pre-buffer mode: AUTO → Manual"},
        {"Auto Tune", [] { operate(PANELMAIN, PANELMAIN_CLK_TUNE, 0); }, "Clock Multiplier: -1.00 → 0.00",
         [] { operate(PANELMAIN, PANELMAIN_NUM_PHADJ, -1.0); }},
        {"a mirror slider", [] { operate(PANELMAIN, PANELMAIN_NUM_SKEW_2, -1.5); },
         "Skew (Clock): -2.00 → -1.50"},
        {"the fine-adjust slider",
         [] {
             // Opening and closing the fine panel happen inside the measured change, so neither
             // may add a step of its own: only the slider's move from -1.10 to -1.05 counts, and
             // it is named after VTH, not after the fine slider.
             openFinePanel(PANELMAIN, PANELMAIN_NUM_VTH);
             ASSERT_NE(FinePanel, 0);
             operate(FinePanel, FineSlider, -1.05);
             closeFinePanel();
         },
         "VTH: -1.10 → -1.05"},
    };
    for (const ChangeCase &c : cases) {
        // Each row starts from a fresh start-up state, because the names hold starting values. The
        // test framework has already run SetUp once and will run TearDown once more at the end, so
        // calling them in this order keeps the pairs balanced.
        TearDown();
        SetUp();
        if (c.prepare)
            c.prepare();
        // Read after prepare, which may itself have recorded a step, as the row for Auto Tune does
        // when it first moves the slider to -1.0.
        const int stepsBefore = undo::stepsDone();
        const Seen before = seenNow();
        // An ASSERT that fails inside operate or the lambda leaves only that function, not this
        // test. The checks on the settings and the step count below are what stop a row whose
        // change did not happen.
        c.change();
        const Seen after = seenNow();
        // Without a real change, the comparisons after undo and redo would hold for a journal that
        // does nothing.
        ASSERT_NE(after.settings, before.settings) << c.what;
        ASSERT_EQ(undo::stepsDone(), stepsBefore + 1) << c.what;
        EXPECT_EQ(names().back(), c.name) << c.what;

        // The returned name shows which step was undone. The row stops here if it is the wrong
        // one, since the redo below depends on it.
        ASSERT_EQ(undo::undoStep(), c.name) << c.what;
        EXPECT_EQ(seenNow(), before) << c.what;
        ASSERT_EQ(undo::redoStep(), c.name) << c.what;
        EXPECT_EQ(seenNow(), after) << c.what;
    }
}

TEST_F(UndoTest, UndoingATapPutsBackTheTap2ItLowered)
{
    // Tap 2 is raised first, and the state is taken with it at 0.7, so that moving Tap 1
    // afterwards changes two sliders in one step.
    operate(PANELMAIN, PANELMAIN_NUM_TUNE2, 0.7);
    const Seen before = seenNow();
    operate(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.375);
    ASSERT_LT(doubleValueOf(PANELMAIN, PANELMAIN_NUM_TUNE2), 0.7); // the taps share eight cells
    // A match of rfind at position 0 means "starts with". The step carries the name of the tap
    // that was operated, although Tap 2 moved as well.
    EXPECT_EQ(names().back().rfind("Tap 1: ", 0), 0u);

    undo::undoStep();
    EXPECT_EQ(seenNow(), before);
    // Compared exactly: undo has to bring back the stored value itself, not one worked out again
    // from the shared cells.
    EXPECT_EQ(doubleValueOf(PANELMAIN, PANELMAIN_NUM_TUNE2), 0.7);
}

// Every kind of change mixed, undone to the start and redone to the end.
TEST_F(UndoTest, ManyMixedChangesUndoneEndAtTheStartAndRedoneAtTheEnd)
{
    // The controls in both lists hold 0 or 1, so 1 minus the current value always flips them. A
    // control with more positions does not belong here.
    const int switches[] = {PANELMAIN_RING_INV1, PANELMAIN_RING_INV3, PANELMAIN_DLYADJ_POLARITY,
                            PANELMAIN_SKEW_P_O,  PANELMAIN_CH11_AN,   PANELMAIN_CH8_AN};
    const int registerSwitches[] = {
        PANEL3WIRE_RING_TAPTHRESH, PANEL3WIRE_DLYADJ_POLARITY, PANEL3WIRE_CH1_DIG,     PANEL3WIRE_CH3,
        PANEL3WIRE_PREBUF_A,       PANEL3WIRE_OUT_CLK_SEL,     PANEL3WIRE_PREBUF_CTRL, PANEL3WIRE_CH10_AN};
    // Fixed seeds make a failure repeatable, and the failure messages print the seed.
    for (const unsigned seed : {2027u, 7u, 31u, 12u}) {
        TearDown();
        SetUp();
        std::mt19937 random(seed);
        std::vector<Seen> states{seenNow()}; // after each step, the start first
        for (int i = 0; i < 200; ++i) {
            const int kind = static_cast<int>(random() % 3);
            if (kind == 0) {
                const sliders::Slider &slider = sliders::kSliders[random() % sliders::kSliders.size()];
                double low = 0.0;
                double high = 0.0;
                // The limits come from the control itself, so the random value stays within what
                // the slider accepts.
                ui::getCtrlAttribute(PANELMAIN, slider.control, ui::ATTR_MIN_VALUE, &low);
                ui::getCtrlAttribute(PANELMAIN, slider.control, ui::ATTR_MAX_VALUE, &high);
                const double v =
                    low + (high - low) * std::uniform_real_distribution<double>(0.0, 1.0)(random);
                operate(PANELMAIN, slider.control, v);
            } else if (kind == 1) {
                const int control = switches[random() % std::size(switches)];
                operate(PANELMAIN, control, 1 - intValueOf(PANELMAIN, control));
            } else {
                const int control = registerSwitches[random() % std::size(registerSwitches)];
                operate(PANEL3WIRE, control, 1 - intValueOf(PANEL3WIRE, control));
            }
            // An operation that leaves the settings as they were adds no state here, and the
            // journal is expected to add no step for it either. That keeps states[n] the picture
            // after n steps.
            if (seenNow().settings != states.back().settings)
                states.push_back(seenNow());
        }
        // The first entry is the start, not a step, hence the minus one. At most 200 steps are
        // made, fewer than the journal keeps, so none has been dropped and undo can reach the
        // start.
        ASSERT_EQ(undo::stepsDone(), static_cast<int>(states.size()) - 1);

        // Here done is the number of steps still in force. With three steps there are four states:
        // the first pass undoes the step named at index 2 and must land on states[2], and the last
        // pass lands on states[0].
        for (std::size_t done = states.size() - 1; done > 0; --done) {
            // The name is taken before the undo, for the failure message.
            const std::string name = undo::stepNames()[done - 1];
            ASSERT_TRUE(undo::undoStep());
            ASSERT_EQ(seenNow(), states[done - 1])
                << "seed " << seed << ", undoing step " << done << ", " << name << ": "
                << differing(undo::currentSettings(), states[done - 1].settings);
        }
        // The mirror of the loop above: redoing step number done must land on states[done], board
        // included.
        for (std::size_t done = 1; done < states.size(); ++done) {
            ASSERT_TRUE(undo::redoStep());
            ASSERT_EQ(seenNow(), states[done])
                << "seed " << seed << ", redoing step " << done << ", " << undo::stepNames()[done - 1] << ": "
                << differing(undo::currentSettings(), states[done].settings);
        }
    }
}

TEST_F(UndoTest, ADragIsOneStepFromWhereItStarted)
{
    const Seen before = seenNow();
    // widget() displays the panel before it hands out the control, so the mouse events go to a
    // slider that is on the screen.
    QWidget *slide = widget(PANELMAIN, PANELMAIN_NUM_TUNE3);
    const QPoint start(5, 10);
    sendMouse(slide, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Six moves of 10 pixels each change the slider on the way, yet they must end up in one step.
    for (int x = 10; x <= 60; x += 10)
        sendMouse(slide, QEvent::MouseMove, start + QPoint(x, 0), Qt::LeftButton);
    sendMouse(slide, QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
    ASSERT_NE(seenNow(), before);
    ASSERT_EQ(names().size(), 1u);
    // Only the start of the name is checked, as the value the drag ends on depends on the slider's
    // width in pixels.
    EXPECT_EQ(names()[0].rfind("Tap 3: 0.", 0), 0u) << names()[0];

    undo::undoStep();
    // The undo returns to the state before the press, not to the one before the last move.
    EXPECT_EQ(seenNow(), before);
}

TEST_F(UndoTest, WheelNotchesInABurstAreOneStepUntilAnotherControlMoves)
{
    // In Qt's units 120 is one wheel notch. Each notch moves VTH by 0.01, so three take it from
    // -1.10 to -1.07.
    QWidget *vth = widget(PANELMAIN, PANELMAIN_NUM_VTH);
    const Seen before = seenNow();
    sendWheel(vth, 120);
    sendWheel(vth, 120);
    sendWheel(vth, 120);
    ASSERT_EQ(names(), std::vector<std::string>{"VTH: -1.10 → -1.07"});
    // Moving Eye Cross ends the burst on VTH. The next VTH notch therefore starts a third step at
    // -1.07 instead of stretching the first one.
    sendWheel(widget(PANELMAIN, PANELMAIN_NUM_XADJ), -120);
    sendWheel(vth, -120);
    EXPECT_EQ(names(), (std::vector<std::string>{"VTH: -1.10 → -1.07", "Eye Cross: -2.00 → -2.01",
                                                 "VTH: -1.07 → -1.08"}));
    undo::undoStep();
    undo::undoStep();
    undo::undoStep();
    EXPECT_EQ(seenNow(), before);
}

TEST_F(UndoTest, TheJournalKeepsItsLastFiveHundredSteps)
{
    // Single operations of the same slider are not joined as wheel notches are: each of the 520 is
    // a step, and the oldest 20 fall out of the journal.
    for (int i = 1; i <= 520; ++i)
        operate(PANELMAIN, PANELMAIN_NUM_VTH, -1.1 + 0.001 * i);
    ASSERT_EQ(names().size(), static_cast<size_t>(undo::kJournalCapacity));
    int undone = 0;
    // undoStep() gives an empty result once nothing is left, which ends the loop. Each pass undoes
    // one step.
    while (undo::undoStep())
        ++undone;
    EXPECT_EQ(undone, undo::kJournalCapacity);
    // The oldest step kept went from the 20th value to the 21st.
    EXPECT_NEAR(doubleValueOf(PANELMAIN, PANELMAIN_NUM_VTH), -1.1 + 0.020, 1e-9);
    // The board has to have followed the slider back, not just the panel.
    EXPECT_EQ(settledBoard().dacCode(8), lastDacCode(8));
}

TEST_F(UndoTest, ASettingsLoadIsOneStep)
{
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // writable buffer.
    std::string folder = (std::filesystem::temp_directory_path() / "vorx-undo-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/other.cfg";
    operate(PANELMAIN, PANELMAIN_NUM_TUNE4, 0.3);
    operate(PANELMAIN, PANELMAIN_RING_INV4, 1);
    operate(PANELMAIN, PANELMAIN_NUM_XADJ, 1.5);
    // The file is saved while the three changes are in force and they are undone afterwards, so
    // that loading it has something to change.
    ASSERT_EQ(SaveSettings(file), 1);
    while (undo::undoStep()) {
    }
    const Seen before = seenNow();
    const int steps = undo::stepsDone();
    // Stands in for the file dialog: it hands over the path and returns 1 for a chosen file. It
    // refers to the local file name, which must still exist when FileOpen runs.
    ui::testing::setFileSelectHandler([&](const std::string &, ui::FileSelectMode, std::string *path) {
        *path = file;
        return 1;
    });
    FileOpen(uir::MENUBAR, MENUBAR_MENU1_2_ITEM1, nullptr, PANELMAIN);
    // Makes sure the load took effect before its steps are counted. Several controls change, but
    // they make one step, named after the file without its folder.
    ASSERT_EQ(intValueOf(PANELMAIN, PANELMAIN_RING_INV4), 1);
    EXPECT_EQ(undo::stepsDone(), steps + 1);
    EXPECT_EQ(names().back(), "Load other.cfg");
    const Seen loaded = seenNow();

    EXPECT_EQ(undo::undoStep(), "Load other.cfg");
    EXPECT_EQ(seenNow(), before);
    undo::redoStep();
    EXPECT_EQ(seenNow(), loaded);
    std::filesystem::remove_all(folder);
}

TEST_F(UndoTest, ARemoteResetIsOneStepEachRemoteChangeOneAndSystemUndoUndoesThem)
{
    remote::CommandProcessor processor;
    const Seen before = seenNow();
    // Two commands on one line still make two steps. The colon after the semicolon starts the
    // second command from the root again.
    ASSERT_FALSE(processor.execute("TAP1 0.2;:TAP1:INV 1").error);
    EXPECT_EQ(names(), (std::vector<std::string>{"Tap 1: 0.02143 → 0.20000", "Tap 1 inversion: 0 → 1"}));
    const Seen changed = seenNow();
    ASSERT_FALSE(processor.execute("*RST").error);
    EXPECT_EQ(names().size(), 3u);
    EXPECT_EQ(names().back(), "*RST");
    // The state at the top was taken from untouched panels, so *RST has to bring back those same
    // settings.
    EXPECT_EQ(undo::currentSettings(), before.settings);

    // The query only names the step that would be undone. The step is still there for the command
    // on the next line, which also shows that the long spelling is accepted.
    EXPECT_EQ(processor.execute("SYST:UNDO?").answer, "\"*RST\"");
    ASSERT_FALSE(processor.execute("SYSTem:UNDO").error);
    EXPECT_EQ(seenNow(), changed);
    EXPECT_EQ(processor.execute("SYST:REDO?").answer, "\"*RST\"");
    // The second UNDO is read under SYST, where the first left off. The two undo the inversion and
    // then Tap 1, which is the start again.
    ASSERT_FALSE(processor.execute("SYST:UNDO;UNDO").error);
    EXPECT_EQ(seenNow(), before);
    // With no step left the command is an error, while the query still answers, with an empty
    // quoted string.
    const remote::LineResult nothing = processor.execute("SYSTem:UNDO");
    ASSERT_TRUE(nothing.error);
    EXPECT_EQ(nothing.error->code, -221);
    EXPECT_EQ(processor.execute("SYST:UNDO?").answer, "\"\"");
}

TEST_F(UndoTest, TheEditMenuNamesTheStepsItUndoesAndRedoes)
{
    ui::displayPanel(PANELMAIN);
    // editMenu() returns null when there is no such entry, and editItem() uses its result
    // unchecked, so the test must stop here in that case.
    ASSERT_NE(editMenu(), nullptr);
    QStringList texts;
    QStringList shortcuts;
    for (const QAction *item : editMenu()->actions()) {
        texts << item->text();
        shortcuts << item->shortcut().toString();
    }
    // The order matters as well as the wording: editItem() finds Undo at 0, Redo at 1 and the
    // reset at 2.
    EXPECT_EQ(texts, QStringList({"&Undo", "&Redo", "Reset &All to Defaults"}));
    EXPECT_EQ(shortcuts, QStringList({"Ctrl+Z", "Ctrl+Shift+Z", ""}));
    EXPECT_FALSE(editItem(0)->isEnabled());
    EXPECT_FALSE(editItem(1)->isEnabled());

    operate(PANELMAIN, PANELMAIN_NUM_VTH, -1.2);
    EXPECT_EQ(editItem(0)->text(), "&Undo VTH: -1.10 → -1.20");
    EXPECT_TRUE(editItem(0)->isEnabled());
    editItem(0)->trigger();
    EXPECT_EQ(doubleValueOf(PANELMAIN, PANELMAIN_NUM_VTH), -1.1);
    // With nothing left to undo the item falls back to its bare text, and the undone step's name
    // moves to Redo.
    EXPECT_EQ(editItem(0)->text(), "&Undo");
    EXPECT_EQ(editItem(1)->text(), "&Redo VTH: -1.10 → -1.20");
    editItem(1)->trigger();
    EXPECT_EQ(doubleValueOf(PANELMAIN, PANELMAIN_NUM_VTH), -1.2);
    EXPECT_FALSE(editItem(1)->isEnabled());

    // A file name's ampersand is shown, not taken for a letter to choose by.
    undo::recordCompound("Load a&b.cfg", [] { operate(PANELMAIN, PANELMAIN_NUM_VTH, -1.3); });
    // The item bears the name given to the compound, not the VTH name that the change inside it
    // would have had alone.
    EXPECT_EQ(editItem(0)->text(), "&Undo Load a&&b.cfg");
}

TEST_F(UndoTest, ResetAllToDefaultsIsOneStepThatUndoPutsBack)
{
    // Four changes over both panels, each a step, so the reset further down is the fifth.
    operate(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.2);
    operate(PANELMAIN, PANELMAIN_SKEW_P_O, 1);
    operate(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, 1);
    operate(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, 0);
    const Seen changed = seenNow();
    ui::displayPanel(PANELMAIN);
    editItem(2)->trigger();
    EXPECT_EQ(names().back(), "Reset All to Defaults");
    EXPECT_EQ(names().size(), 5u);
    for (const auto &[panel, control] :
         std::vector<std::pair<int, int>>{{PANELMAIN, PANELMAIN_NUM_TUNE1},
                                          {PANELMAIN, PANELMAIN_SKEW_P_O},
                                          {PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL},
                                          {PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL}}) {
        // The defaults are read from the controls, not written out here, so this part holds when a
        // default changes.
        double initial = 0.0;
        ui::getCtrlAttribute(panel, control, ui::ATTR_DFLT_VALUE, &initial);
        // Only the tap holds a double. The switches hold integers, which are widened for the
        // comparison.
        const double shown =
            control == PANELMAIN_NUM_TUNE1 ? doubleValueOf(panel, control) : intValueOf(panel, control);
        EXPECT_EQ(shown, initial) << control;
    }
    EXPECT_EQ(settledBoard().dacCode(9), lastDacCode(9));
    undo::undoStep();
    EXPECT_EQ(seenNow(), changed);
}

TEST_F(UndoTest, ChangesBeforeTheJournalStartsAreNoSteps)
{
    // The fixture has already started the journal, so it is reset first. The change to VTH is then
    // made with no journal running.
    undo::resetJournal();
    operate(PANELMAIN, PANELMAIN_NUM_VTH, -1.3);
    undo::startJournal();
    // Starting takes the current state as the beginning: the earlier change is neither listed nor
    // undone.
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(undo::undoStep());
}

} // namespace
