// The pane window on screen: typed lines and their results, the pane text protocol, the
// trim rule, the layout by the font's cell, closing and click routing.
#include "tests/panes/pane_fixture.h"

#include <QMdiSubWindow>

#include "platform/gdi.h"

namespace {

// Drives the two panes with window messages, simulated keys and clicks, then reads back the text,
// line counts, geometry and focus of their child controls. Text goes in through Enter, Type or
// Append and comes out through TextOf, so a test covers the whole path and not one call. The
// limits travel together in one EM_LIMITTEXT: the typing limit in wParam, DelOut in the low word
// of lParam and MaxOut in the high word. A test that depends on them sends them before it adds
// text.
TEST_F(Panes, TypedLineShowsItsEchoThenItsResultsThenItsReports)
{
    // The echo opens with its own line break, so the log begins with an empty line. The division
    // fails after a has been set, which is why the Variables pane lists a and nothing for b.
    Enter("a = 1; b = a/0");
    EXPECT_EQ(TextOf(CommandLog()), "\r\na = 1; b = a/0\r\na = 1\r\nError: divide by 0\r\n");
    EXPECT_EQ(TextOf(VariablesLog()), "a = 1\r\n");
    EXPECT_EQ(TextOf(Input()), "");
}

struct TrimCase {
    int maxOut, delOut, appends;
    const char* expected;
};

const TrimCase kTrimCases[] = {
    {10, 3, 9, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"},          // 10 lines: at the limit
    {10, 3, 10, "4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"},                    // 11 lines: 3 go
    {10, 3, 11, "4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n"},
    {3, 0, 5, "1\r\n2\r\n3\r\n4\r\n5\r\n"},                                 // DelOut 0 deletes nothing
    {3, 5, 3, ""},                                                           // DelOut past the count empties
    {0, 2, 6, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"},                            // MaxOut 0: no limit
};

TEST_F(Panes, CommandLogIsTrimmedOncePerInsertAtItsLineLimit)
{
    for (const TrimCase& trim : kTrimCases) {
        SendMessage(CommandPane, EM_LIMITTEXT, 100, MAKELONG(trim.delOut, trim.maxOut));
        SendMessage(CommandPane, WM_CLEAR, 0, 0);
        for (int i = 1; i <= trim.appends; ++i)
            Append(CommandPane, (std::to_string(i) + "\r\n").c_str());
        EXPECT_EQ(TextOf(CommandLog()), trim.expected) << trim.maxOut << "/" << trim.delOut << " after " << trim.appends;
    }
}

TEST_F(Panes, AnInsertOfSeveralLinesIsTrimmedByDelOutAllTheSame)
{
    // MaxOut is 2 and DelOut 1: the insert makes 5 lines, one goes, and the 4 left are still over
    // the limit. Trimming does not repeat until the log fits.
    SendMessage(CommandPane, EM_LIMITTEXT, 100, MAKELONG(1, 2));
    Append(CommandPane, "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(TextOf(CommandLog()), "b\r\nc\r\nd\r\n");
}

TEST_F(Panes, ReplacingAVariablesLineKeepsItsLineBreak)
{
    Append(VariablesPane, "x = 1\r\ny = 2\r\n");
    Append(VariablesPane, "y = 3", 1);
    EXPECT_EQ(TextOf(VariablesLog()), "x = 1\r\ny = 3\r\n");
}

TEST_F(Panes, CommandPaneAppendsWhateverLineIsNamed)
{
    Append(CommandPane, "first\r\n");
    Append(CommandPane, "second", 0);
    EXPECT_EQ(TextOf(CommandLog()), "first\r\nsecond");
}

TEST_F(Panes, ClearEmptiesTheInputLineAndTheLog)
{
    Type("typed");
    Append(CommandPane, "line\r\n");
    SendMessage(CommandPane, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(Input()), "");
    EXPECT_EQ(TextOf(CommandLog()), "");
}

TEST_F(Panes, LongLinesInTheCommandLogCountAsTheirDisplayLines)
{
    std::string line(300, 'x');
    Append(CommandPane, (line + "\r\n").c_str());
    Append(VariablesPane, (line + "\r\n").c_str());
    EXPECT_GT(LineCount(CommandLog()), 2);
    EXPECT_EQ(LineCount(VariablesLog()), 2);
}

TEST_F(Panes, ChildrenAreLaidOutByTheFontCell)
{
    HDC screen = GetDC(nullptr);
    SelectObject(screen, GetStockObject(SYSTEM_FIXED_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    ReleaseDC(nullptr, screen);
    // With a cell of 8 by 16 and a client area of 400 by 300, the log is at (4, 0) and 396 by 280,
    // the input line at (16, 282) and 384 by 18, which leaves 2 pixels between them.
    int w = metrics.tmAveCharWidth, h = metrics.tmHeight + metrics.tmExternalLeading;
    for (HWND pane : {CommandPane, VariablesPane}) {
        RECT client;
        GetClientRect(pane, &client);
        int cx = client.right, cy = client.bottom;
        bool command = pane == CommandPane;
        EXPECT_EQ(WidgetOf(OutputLogOf(pane))->geometry(), QRect(w / 2, 0, cx - w / 2, command ? cy - h - 4 : cy));
        if (command) {
            EXPECT_EQ(WidgetOf(Input())->geometry(), QRect(2 * w, cy - h - 2, cx - 2 * w, h + 2));
        }
    }
}

TEST_F(Panes, CloseRequestsMinimizeThePaneAndKeepIt)
{
    SendMessage(VariablesPane, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsIconic(VariablesPane));
    EXPECT_TRUE(IsWindow(VariablesPane));

    auto* sub = qobject_cast<QMdiSubWindow*>(WidgetOf(CommandPane)->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close(); // the title bar's close button
    PumpInput();
    EXPECT_TRUE(IsIconic(CommandPane));
    EXPECT_TRUE(IsWindow(CommandPane));
}

TEST_F(Panes, ClicksOnThePaneSurfaceGoToTheLogRowOrToTheInputLine)
{
    QWidget* pane = WidgetOf(CommandPane);
    int logHeight = WidgetOf(CommandLog())->height();
    // x = 1 lies left of both children, so the pane itself gets the click and must choose the
    // child by the click's height.
    QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(1, logHeight / 2));
    PumpInput();
    EXPECT_EQ(GetFocus(), CommandLog());
    QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(1, pane->height() - 2));
    PumpInput();
    EXPECT_EQ(GetFocus(), Input());
}

TEST_F(Panes, TypingStopsAt200CharactersWhateverMaxInpAllows)
{
    std::string longLine(250, '1');
    for (int maxInp : {300, 0}) {
        SendMessage(CommandPane, EM_LIMITTEXT, static_cast<WPARAM>(maxInp), MAKELONG(5, 200));
        Press(Qt::Key_Escape);
        Type(longLine.c_str());
        EXPECT_EQ(TextOf(Input()).size(), 200u) << maxInp;
    }
    SendMessage(CommandPane, EM_LIMITTEXT, 10, MAKELONG(5, 200));
    // Escape has to empty the line first: the 200 characters left from the loop would otherwise
    // hide the limit of 10.
    Press(Qt::Key_Escape);
    Type(longLine.c_str());
    EXPECT_EQ(TextOf(Input()).size(), 10u);
}

} // namespace
