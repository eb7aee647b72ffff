// Start-up: the built-in state without a settings file, the options and the layout switch
// from the file, the frame and panes in their saved places and states (or not, where the
// saved layout is absent), a later instance, and a start that fails once the frame exists.
#include "tests/desktop/desktop_fixture.h"

#include <optional>

namespace {

constexpr char kNewWorksheet[] = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";

// A pane's place in the MDI client, as the client itself holds it.
QRect PanePlace(HWND pane)
{
    return WidgetOf(pane)->parentWidget()->geometry();
}

QPoint TopLeftOf(const RECT& rect) { return {rect.left, rect.top}; }
QSize SizeOf(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

TEST_F(Desktop, WithoutSettingsFileStartsWithBuiltInOptionsStockFontAndNewWorksheet)
{
    ASSERT_TRUE(Start());
    SettingsRecord builtIn;
    EXPECT_EQ(Settings.MaxInp, builtIn.MaxInp);
    EXPECT_EQ(Settings.MaxOut, builtIn.MaxOut);
    EXPECT_EQ(Settings.DelOut, builtIn.DelOut);
    EXPECT_EQ(Settings.MaxVar, builtIn.MaxVar);
    EXPECT_EQ(Settings.Case, builtIn.Case);
    EXPECT_EQ(Settings.SaveLayout, 1);
    EXPECT_EQ(MenuState(SaveLayoutCommand) & MF_CHECKED, MF_CHECKED);

    EXPECT_EQ(TextOf(VariablesLog()), kNewWorksheet);
    EXPECT_EQ(TextOf(CommandLog()), kNewWorksheet);
    EXPECT_EQ(GetVariable("deg"), 0.017453292519943295);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
    EXPECT_EQ(NameOf(reinterpret_cast<HWND>(SendMessage(MdiClient, WM_MDIGETACTIVE, 0, 0))), NameOf(CommandPane));
    EXPECT_FALSE(IsZoomed(CommandPane));
    EXPECT_FALSE(IsIconic(VariablesPane));

    HGDIOBJ stock = GetStockObject(SYSTEM_FIXED_FONT);
    EXPECT_EQ(CurrentFont, stock);
    LOGFONT current{}, expected{};
    ASSERT_GT(GetObject(CurrentFont, sizeof current, &current), 0);
    GetObject(stock, sizeof expected, &expected);
    EXPECT_STREQ(current.lfFaceName, expected.lfFaceName);
    EXPECT_EQ(current.lfHeight, expected.lfHeight);
    for (HWND child : {Input(), CommandLog(), VariablesLog()})
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessage(child, WM_GETFONT, 0, 0)), stock) << NameOf(child);
}

TEST_F(Desktop, OptionsFromTheSettingsFileReachTheEngineAndTheCommandPane)
{
    WriteSettings("[Config]\nMaxInp=12\nMaxOut=40\nDelOut=7\nMaxVar=9\nCase=0\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Settings.MaxInp, 12);
    EXPECT_EQ(Settings.MaxOut, 40);
    EXPECT_EQ(Settings.DelOut, 7);
    EXPECT_EQ(Settings.MaxVar, 9);
    EXPECT_EQ(Settings.Case, 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(GetProp(CommandPane, MaxOutProperty)), 40);
    EXPECT_EQ(reinterpret_cast<intptr_t>(GetProp(CommandPane, DelOutProperty)), 7);
    Type("1234567890abcdefgh");
    EXPECT_EQ(TextOf(Input()), "1234567890ab");
}

struct SwitchCase {
    const char* description;
    const char* settings;
    bool checked;
};

const SwitchCase kSwitchCases[] = {
    {"no settings file", "", true},
    {"switch on", "[Config]\nSaveLayout=8\n", true},
    {"switch 1", "[Config]\nSaveLayout=1\n", true},
    {"switch off", "[Config]\nSaveLayout=0\n", false},
    {"switch not a number", "[Config]\nSaveLayout=off\n", false},
};

class LayoutSwitch : public Desktop, public testing::WithParamInterface<SwitchCase> {};

TEST_P(LayoutSwitch, SetsTheCheckMarkOfSaveLayoutOnExit)
{
    if (*GetParam().settings)
        WriteSettings(GetParam().settings);
    ASSERT_TRUE(Start());
    EXPECT_EQ((MenuState(SaveLayoutCommand) & MF_CHECKED) != 0, GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Start, LayoutSwitch, testing::ValuesIn(kSwitchCases), NamedByDescription<SwitchCase>());

// Pane keys that would show if read: both panes in other places, the Command pane
// maximized and the Variables pane minimized.
constexpr char kPaneKeys[] = "ComStat=1\nComPos=10 200\nComSize=400 150\nVarStat=1\nVarPos=420 10\nVarSize=160 300\n";
constexpr char kNormalPaneKeys[] =
    "ComStat=0\nComPos=10 200\nComSize=400 150\nVarStat=0\nVarPos=420 10\nVarSize=160 300\n";
const QRect kSavedCommand(10, 200, 400, 150);
const QRect kSavedVariables(420, 10, 160, 300);
const QPoint kSavedPos(30, 40);

struct PlacementCase {
    const char* description;
    std::string window; // the "Window" section's keys
    bool laterInstance;
    std::optional<QPoint> framePos;  // none: not the saved one, the system's
    std::optional<QSize> frameSize; // none: the system's size
    bool panesSaved;                // else not the saved places
    bool commandMaximized, variablesMinimized;
};

const std::string kPos = "Pos=30 40\n";
const std::string kPosAndSize = "Pos=30 40\nSize=640 480\n";

const PlacementCase kPlacementCases[] = {
    {"Pos without Size", kPos + kPaneKeys, false, kSavedPos, {}, false, false, false},
    {"Pos with an empty Size", kPos + "Size=\n" + kPaneKeys, false, kSavedPos, {}, false, false, false},
    {"Pos and Size", kPosAndSize + kNormalPaneKeys, false, kSavedPos, QSize(640, 480), true, false, false},
    {"Size with the pane states", kPosAndSize + kPaneKeys, false, kSavedPos, QSize(640, 480), false, true, true},
    // A later instance runs in a process of its own: it finds no classes of the first one.
    {"a later instance", kPosAndSize + kNormalPaneKeys, true, {}, QSize(640, 480), true, false, false},
};

class Placement : public Desktop, public testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, PutsTheFrameAndThePanesWhereTheSavedLayoutSays)
{
    const PlacementCase& c = GetParam();
    WriteSettings("[Window]\n" + c.window);
    ASSERT_TRUE(Start(c.laterInstance ? LaterInstance() : nullptr));
    RECT frame = WindowRect(FrameWindow);
    if (c.framePos) {
        EXPECT_EQ(TopLeftOf(frame), *c.framePos);
    } else {
        EXPECT_NE(TopLeftOf(frame), kSavedPos);
    }
    if (c.frameSize) {
        EXPECT_EQ(SizeOf(frame), *c.frameSize);
    }
    EXPECT_EQ(IsZoomed(CommandPane) != 0, c.commandMaximized);
    EXPECT_EQ(IsIconic(VariablesPane) != 0, c.variablesMinimized);
    if (c.panesSaved) {
        EXPECT_EQ(PanePlace(CommandPane), kSavedCommand);
        EXPECT_EQ(PanePlace(VariablesPane), kSavedVariables);
    } else if (!c.commandMaximized) {
        EXPECT_NE(PanePlace(CommandPane), kSavedCommand);
        EXPECT_NE(PanePlace(VariablesPane), kSavedVariables);
    }
}

INSTANTIATE_TEST_SUITE_P(Start, Placement, testing::ValuesIn(kPlacementCases), NamedByDescription<PlacementCase>());

LRESULT CALLBACK RefusedPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_CREATE ? -1 : DefMDIChildProc(pane, message, wParam, lParam);
}

// Classes already in the process are used as they are: here the pane class refuses its windows.
TEST_F(Desktop, StartThatFailsOnceTheFrameExistsLeavesTheSettingsFileAlone)
{
    const std::string saved = "[Config]\nSaveLayout=8\n[Window]\n" + kPosAndSize + kNormalPaneKeys;
    WriteSettings(saved);
    WNDCLASS frame{};
    frame.lpfnWndProc = FRAMEWNDPROC;
    frame.lpszMenuName = OrlimoMenuName;
    frame.lpszClassName = FrameClassName;
    ASSERT_TRUE(RegisterClass(&frame));
    WNDCLASS pane{};
    pane.lpfnWndProc = RefusedPaneProc;
    pane.lpszClassName = PaneClassName;
    ASSERT_TRUE(RegisterClass(&pane));

    EXPECT_FALSE(Start(LaterInstance()));
    ASSERT_NE(FrameWindow, nullptr) << "the frame was never made";
    EXPECT_FALSE(IsWindow(FrameWindow));
    EXPECT_FALSE(Pump()) << "a quit message that no loop would take";
    EXPECT_EQ(ReadSettings(), saved);
}

} // namespace
