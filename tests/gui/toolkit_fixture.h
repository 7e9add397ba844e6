// Shared fixture of the toolkit tests: a clean toolkit for every test and a
// recorder of the events that reach a control callback.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/reset_all.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

struct RecordedEvent {
    int panel;
    int control;
    int event;
    int data1;
    bool operator==(const RecordedEvent &) const = default;
};

inline std::vector<RecordedEvent> &recordedEvents()
{
    static std::vector<RecordedEvent> events;
    return events;
}

inline int recordEvent(int panel, int control, int event, void *, int data1, int)
{
    recordedEvents().push_back({panel, control, event, data1});
    return 0;
}

// The events of one kind that were recorded.
inline std::vector<RecordedEvent> recordedOf(int event)
{
    std::vector<RecordedEvent> found;
    for (const RecordedEvent &recorded : recordedEvents())
        if (recorded.event == event)
            found.push_back(recorded);
    return found;
}

class ToolkitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        recordedEvents().clear();
    }
    void TearDown() override { resetAllForTest(); }

    // Loads a panel of main.uir and fails the test when it cannot.
    static int load(int resource)
    {
        const int panel = ui::loadPanel(0, "main.uir", resource);
        EXPECT_GT(panel, 0);
        return panel;
    }

    // A numeric control's value; the test fails when it cannot be read.
    static double numericValue(int panel, int control)
    {
        double value = NAN;
        EXPECT_EQ(ui::getCtrlVal(panel, control, &value), 0);
        return value;
    }

    // The text a numeric control's display shows.
    static std::string displayedText(int panel, int control)
    {
        QLineEdit *display = ui::testing::controlWidget(panel, control)->findChild<QLineEdit *>();
        return display ? display->text().toStdString() : std::string();
    }

    // Loads the panel and sends the control's events to the recorder.
    static int loadRecording(int resource, int control)
    {
        const int panel = load(resource);
        EXPECT_EQ(ui::setCtrlCallback(panel, control, recordEvent), 0);
        return panel;
    }
};
