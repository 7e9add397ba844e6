// Macros from the File menu: a session of the person's changes, recorded on
// the virtual board and run on a freshly started program, leaves that board
// as the session left its own; a macro stops at its first error and says
// where.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <sstream>

#include "src/app/state.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"
#include "tests/support/widget_events.h"

namespace
{

struct BoardState {
    std::vector<int> codes;
    uint32_t controlRegister;
    bool operator==(const BoardState &) const = default;
};

BoardState boardState()
{
    BoardState state{{}, settledBoard().controlRegister()};
    for (int channel = 0; channel < 16; ++channel)
        state.codes.push_back(settledBoard().dacCode(channel));
    return state;
}

class MacroTest : public ProgramTest
{
  protected:
    void chooseFile(const std::string &path)
    {
        ui::testing::setFileSelectHandler(
            [path](const std::string &, ui::FileSelectMode, std::string *chosen) {
                *chosen = path;
                return 1;
            });
    }

    static void menu(const char *callback)
    {
        ui::testing::registeredMenuCallback(callback)(uir::MENUBAR, 0, nullptr, PANELMAIN);
    }

    static QWidget *widget(int panel, int control)
    {
        ui::displayPanel(panel);
        return ui::testing::controlWidget(panel, control);
    }

    static void drag(QWidget *w, QPoint from, QPoint to)
    {
        sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, to, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // A session of changes by hand: switches on both panels (a crossed
    // polarity bit among them), the clock button, slider drags, wheel
    // notches, the fine-adjust panel and the Auto Tune button.
    static void operatorSession()
    {
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_RING_INV2), Qt::LeftButton);
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_CH9_AN), Qt::LeftButton);
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_CLOCK0), Qt::LeftButton);
        QTest::mouseClick(widget(PANEL3WIRE, PANEL3WIRE_RING_TAPTHRESH), Qt::LeftButton);
        QTest::mouseClick(widget(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL), Qt::LeftButton);
        QTest::mouseClick(widget(PANEL3WIRE, PANEL3WIRE_CH5), Qt::LeftButton);
        drag(widget(PANELMAIN, PANELMAIN_NUM_TUNE3), QPoint(5, 10), QPoint(150, 10));
        drag(widget(PANELMAIN, PANELMAIN_NUM_TUNE1), QPoint(5, 10), QPoint(90, 10));
        sendWheel(widget(PANELMAIN, PANELMAIN_NUM_VTH), 240);
        sendWheel(widget(PANELMAIN, PANELMAIN_NUM_PHADJ), -360);
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_CLK_TUNE), Qt::LeftButton);
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_DLYADJ_POLARITY), Qt::LeftButton);
        drag(widget(PANELMAIN, PANELMAIN_NUM_DLYADJ), QPoint(5, 10), QPoint(60, 10));
        QTest::mouseDClick(widget(PANELMAIN, PANELMAIN_NUM_XADJ), Qt::LeftButton, Qt::NoModifier,
                           QPoint(10, 30));
        ASSERT_GT(FinePanel, 0);
        drag(widget(FinePanel, FineSlider), QPoint(20, 10), QPoint(120, 10));
        QTest::mouseClick(widget(FinePanel, FineCloseButton), Qt::LeftButton);
    }

    static std::string fileText(const std::string &path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(MacroTest, ARecordedSessionRunOnAFreshProgramLeavesTheBoardAsTheSessionDid)
{
    const std::string macro = (directory / "session.scpi").string();
    settledBoard().enable("VORX_4270-EV");
    BoardState recorded;
    BoardState beforeSession;
    runProgram([&] {
        beforeSession = boardState();
        chooseFile(macro);
        menu("RecordMacro");
        operatorSession();
        menu("StopRecording");
        recorded = boardState();
    });
    ASSERT_NE(recorded, beforeSession);
    const std::string lines = fileText(macro);
    EXPECT_NE(lines.find("TAP3 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("CLOCk:ATUNe"), std::string::npos) << lines;
    EXPECT_NE(lines.find("DATA:CROSs "), std::string::npos) << lines;

    std::filesystem::remove(directory / "settings.cfg");
    freshProgram();
    settledBoard().reset();
    settledBoard().enable("VORX_4270-EV");
    BoardState replayed;
    runProgram([&] {
        EXPECT_EQ(boardState(), beforeSession);
        chooseFile(macro);
        menu("RunMacro");
        replayed = boardState();
    });
    EXPECT_EQ(replayed, recorded) << lines;
    for (const std::string &message : messages)
        EXPECT_EQ(message.find("Macro"), std::string::npos) << message;
}

TEST_F(MacroTest, AMacroStopsAtItsFirstErrorAndSaysWhere)
{
    const std::string macro = (directory / "bad.scpi").string();
    std::ofstream(macro) << "TAP1 0.3\n\n  \nTAP1 0.5\nTAP1 0.1\n";
    runProgram([&] {
        chooseFile(macro);
        menu("RunMacro");
        double tap1 = 0.0;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, &tap1);
        EXPECT_EQ(tap1, 0.3);
    });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Macro|Macro stopped at line 4: -222,\"Data out of range;0 to 0.375\"");
}

TEST_F(MacroTest, NothingIsRecordedAfterStopAndAnUnreadableMacroIsReported)
{
    const std::string macro = (directory / "short.scpi").string();
    runProgram([&] {
        chooseFile(macro);
        menu("RecordMacro");
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_RING_INV1), Qt::LeftButton);
        menu("StopRecording");
        QTest::mouseClick(widget(PANELMAIN, PANELMAIN_RING_INV2), Qt::LeftButton);
        chooseFile((directory / "missing.scpi").string());
        menu("RunMacro");
    });
    EXPECT_EQ(fileText(macro), "TAP1:INVert 1\n");
    EXPECT_EQ(messages.back(), "Macro|Unable to read " + (directory / "missing.scpi").string());
}

} // namespace
