// The input line's keys: Enter, Esc, Up and Down with recall through the log's ring of
// lines, held keys, focus switching, and an Enter that arrives while a line still runs.
#include "tests/panes/pane_fixture.h"

#include <QKeyEvent>
#include <vector>

#include "engine/interpreter.h"
#include "panes/input_line.h"
#include "platform/core/message_box.h"
#include "resources/resource_ids.h"

namespace {

void ShowStartVariables()
{
    const double pi = 3.141592653589793, e = 2.718281828459045, deg = 0.017453292519943295;
    ShowResult("Pi", &pi);
    ShowResult("e", &e);
    ShowResult("deg", &deg);
}

constexpr const char* kPi = "Pi = 3.14159265358979";
constexpr const char* kE = "e = 2.71828182845905";
constexpr const char* kDeg = "deg = 0.0174532925199433";

struct RecallCase {
    std::vector<Qt::Key> keys;
    const char* expected;
};

// The log holds the three start lines and an empty last line.
const RecallCase kRecallCases[] = {
    {{Qt::Key_Up}, kDeg},
    {{Qt::Key_Up, Qt::Key_Up}, kE},
    {{Qt::Key_Down}, kE}, // from the start state Down tries line 1 first
    {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, kPi},
    {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, kDeg}, // past the first line: the last again
    {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, kPi},       // past the last: the first
    {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, ""},
    {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape, Qt::Key_Up}, kDeg}, // Esc starts again from the end
};

TEST_F(Panes, UpAndDownRecallTheLogsLinesAsARingSkippingEmptyOnes)
{
    for (const RecallCase& recall : kRecallCases) {
        SendMessage(CommandPane, WM_CLEAR, 0, 0);
        Press(Qt::Key_Escape);
        ShowStartVariables();
        for (Qt::Key key : recall.keys)
            Press(key);
        EXPECT_EQ(TextOf(Input()), recall.expected) << recall.keys.size() << " keys";
    }
}

TEST_F(Panes, RecallAfterTheLogWasClearedFindsNothingAndStops)
{
    ShowStartVariables();
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    SendMessage(CommandPane, WM_CLEAR, 0, 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(TextOf(Input()), "");
    Press(Qt::Key_Down);
    EXPECT_EQ(TextOf(Input()), "");
    Append(CommandPane, "again\r\n");
    Press(Qt::Key_Up);
    EXPECT_EQ(TextOf(Input()), "again");
}

TEST_F(Panes, HoldingUpRecallsOnceOnRelease)
{
    ShowStartVariables();
    QWidget* input = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(input, &press);
    for (int i = 0; i < 3; ++i) {
        QApplication::sendEvent(input, &repeatRelease);
        QApplication::sendEvent(input, &repeat);
    }
    PumpInput();
    EXPECT_EQ(TextOf(Input()), "");
    QApplication::sendEvent(input, &release);
    PumpInput();
    EXPECT_EQ(TextOf(Input()), kDeg);
}

TEST_F(Panes, EnterAfterARecallRunsTheRecalledText)
{
    Enter("x = 2");
    Press(Qt::Key_Up); // the result line "x = 2"
    Press(Qt::Key_Up); // the typed line
    Type("+1");
    Press(Qt::Key_Return);
    EXPECT_EQ(TextOf(CommandLog()), "\r\nx = 2\r\nx = 2\r\n\r\nx = 2+1\r\nx = 3\r\n");
    EXPECT_EQ(TextOf(VariablesLog()), "x = 3\r\n");
}

TEST_F(Panes, EnterOnAnEmptyLineEchoesTwoLineBreaksAndRunsTheLine)
{
    Press(Qt::Key_Return);
    EXPECT_EQ(TextOf(CommandLog()), "\r\n\r\n^ Error: expression syntax.\r\n");
}

TEST_F(Panes, FocusSwitchGoesFromTheInputLineToTheLogAndBack)
{
    EXPECT_EQ(GetFocus(), Input());
    SendMessage(CommandPane, WM_COMMAND, SwitchFocusCommand, 0);
    PumpInput();
    EXPECT_EQ(GetFocus(), CommandLog());
    SendMessage(CommandPane, WM_COMMAND, SwitchFocusCommand, 0);
    PumpInput();
    EXPECT_EQ(GetFocus(), Input());
}

int PumpingBox(HWND, const char*, const char*, UINT)
{
    PumpInput(); // a modal box's loop dispatches what is queued
    return IDOK;
}

TEST_F(Panes, AnEnterDispatchedByTheRefusalBoxWaitsForTheRunningLine)
{
    Settings.MaxVar = 0; // one variable fits
    MessageBoxHook = PumpingBox;
    Type("a = 1; b = 2; c = 3");
    PostMessage(CommandPane, WM_USER, EnterKey, 0);
    PostMessage(CommandPane, WM_USER, EnterKey, 0);
    PumpInput();
    MessageBoxHook = nullptr;
    EXPECT_EQ(TextOf(CommandLog()),
              "\r\na = 1; b = 2; c = 3\r\na = 1\r\nb = 2\r\nc = 3\r\n"
              "\r\n\r\n^ Error: expression syntax.\r\n");
}

} // namespace
