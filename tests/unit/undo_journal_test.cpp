// The undo journal as data: steps kept to its capacity, redo forgotten by a
// new step, and wheel notches merged within a burst only.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "src/app/undo_journal.h"
#include "src/app/undo_settings.h"

namespace
{

using namespace std::chrono_literals;

// The item of the first slider, and settings holding v there.
int sliderItem()
{
    // Takes the first slider in the settings table, so the tests name no fixed index; -1 means the
    // table has none.
    for (int i = 0; i < undo::kItemCount; ++i)
        if (undo::settingItems()[i].kind == undo::ItemKind::Slider)
            return i;
    return -1;
}

undo::PanelSettings with(double v)
{
    undo::PanelSettings settings;
    settings.values[sliderItem()] = v;
    return settings;
}

undo::Step step(double from, double to)
{
    // std::to_string writes six decimals, so step(1, 5) is named "5.000000", the name a later test
    // looks for.
    return {std::to_string(to), with(from), with(to), sliderItem()};
}

double undoneTo(const undo::Journal &journal)
{
    // undoable() is null once every step is undone, so call this only while a done step remains.
    return journal.undoable()->before.values[sliderItem()];
}

TEST(UndoJournal, KeepsTheNewestStepsToItsCapacity)
{
    undo::Journal journal(200);
    for (int i = 0; i < 250; ++i)
        journal.record(step(i, i + 1));
    // The steps run from 0 to 1 up to 249 to 250; a capacity of 200 drops the first 50.
    EXPECT_EQ(journal.size(), 200u);
    EXPECT_EQ(journal.doneCount(), 200u);
    EXPECT_EQ(undoneTo(journal), 249.0);
    // Undoing 199 of the 200 steps leaves just the oldest one done.
    for (int i = 0; i < 199; ++i)
        journal.stepBack();
    EXPECT_EQ(undoneTo(journal), 50.0); // the oldest kept: 50 to 51
    journal.stepBack();
    EXPECT_EQ(journal.undoable(), nullptr);
    ASSERT_NE(journal.redoable(), nullptr);
    EXPECT_EQ(journal.redoable()->after.values[sliderItem()], 51.0);
}

TEST(UndoJournal, ANewStepForgetsTheStepsUndone)
{
    undo::Journal journal(10);
    journal.record(step(0, 1));
    journal.record(step(1, 2));
    journal.stepBack();
    ASSERT_NE(journal.redoable(), nullptr);
    // Starts from 1 because the step from 1 to 2 was undone; it takes that step's place, so the
    // size stays 2.
    journal.record(step(1, 5));
    EXPECT_EQ(journal.redoable(), nullptr);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal.at(1).name, "5.000000");
}

TEST(UndoJournal, WheelNotchesMergeOnlyWithinABurstOnOneControl)
{
    const undo::Clock::time_point t0{};
    struct Case {
        const char *what;
        int secondControl;
        undo::Clock::duration gap;
        bool undoBetween;
        std::size_t steps;
    };
    const Case cases[] = {
        {"same control, quick", 7, 200ms, false, 1},
        {"same control, after a pause", 7, 1500ms, false, 2},
        {"another control", 8, 200ms, false, 2},
        {"an undo between", 7, 200ms, true, 2},
    };
    for (const Case &c : cases) {
        undo::Journal journal(10);
        journal.recordWheel(step(0, 1), 7, t0);
        // Going back and forward again leaves the values as they were, so only the undo itself can
        // keep the two notches apart.
        if (c.undoBetween) {
            journal.stepBack();
            journal.stepForward();
        }
        journal.recordWheel(step(1, 2), c.secondControl, t0 + c.gap);
        EXPECT_EQ(journal.size(), c.steps) << c.what;
        // Merged or not, the last step has to end at the second notch's value.
        EXPECT_EQ(journal.at(journal.size() - 1).after.values[sliderItem()], 2.0) << c.what;
    }
    undo::Journal journal(10);
    journal.recordWheel(step(0, 1), 7, t0);
    journal.recordWheel(step(1, 2), 7, t0 + 600ms);
    journal.recordWheel(step(2, 3), 7, t0 + 1200ms); // a second after the first, but 0.6 s after the last
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal.at(0).before.values[sliderItem()], 0.0);
    // The merged step keeps the first notch's start and is renamed for the whole way, 0 to 3, not
    // for its last notch.
    EXPECT_EQ(journal.at(0).name, undo::changeText(sliderItem(), 0.0, 3.0));
}

} // namespace
