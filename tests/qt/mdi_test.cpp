// The multiple-document client: children made by WM_MDICREATE with their place, state and
// creation data, the system commands through the default child procedure, and a title-bar
// close asking the child first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <vector>

#include "platform/qt/peers.h"
#include "platform/user.h"
#include "resources/resource_ids.h"

namespace {

// A frame window holds an MDIClient, children are made by sending WM_MDICREATE to that client, and
// the tests read back their place, state and existence through window calls. The child procedure
// notes the creation value and the system commands in the variables shared here, then passes most
// messages on to DefMDIChildProc, which carries the commands out. Setup empties the command list
// and lifts the refusal to close before each test, but leaves the creation value as it was.
LPARAM CreationValue = 0;
std::vector<WPARAM> SystemCommands;
// While this is set, ChildProc answers SC_CLOSE itself, so the default procedure never sees the
// command and the child stays open.
bool RefuseClose = false;

LRESULT CALLBACK ChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The caller's value lies two structures deep: WM_CREATE brings a CREATESTRUCT, whose
        // lpCreateParams points to the MDICREATESTRUCT sent with WM_MDICREATE, and that one's
        // lParam holds the value. Returning 0 lets the creation go on.
        auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        CreationValue = static_cast<const MDICREATESTRUCT*>(create->lpCreateParams)->lParam;
        return 0;
    }
    case WM_SYSCOMMAND:
        // Windows keeps the low four bits of this wParam for itself, so the command is masked
        // before it is stored or compared. It is stored before the refusal below, so a refused
        // close is still listed.
        SystemCommands.push_back(wParam & SystemCommandMask);
        if (RefuseClose && (wParam & SystemCommandMask) == SC_CLOSE)
            return 0;
        break;
    }
    return DefMDIChildProc(child, message, wParam, lParam);
}

class Mdi : public testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASS frameClass{};
            frameClass.lpfnWndProc = DefWindowProc;
            frameClass.lpszClassName = "MdiTestFrame";
            RegisterClass(&frameClass);
            WNDCLASS childClass{};
            childClass.lpfnWndProc = ChildProc;
            childClass.lpszClassName = "MdiTestChild";
            RegisterClass(&childClass);
            registered = true;
        }
        frame = CreateWindow("MdiTestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, 0, nullptr, nullptr);
        CLIENTCREATESTRUCT clientCreate{nullptr, FirstChildId};
        client = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame, 0, nullptr, &clientCreate);
        WidgetOf(frame)->show();
        SystemCommands.clear();
        RefuseClose = false;
    }
    void TearDown() override
    {
        // Only the frame is destroyed by name; the client and the children go with it as its
        // descendants.
        DestroyWindow(frame);
        QApplication::processEvents();
    }

    HWND Child(int x, int y, int cx, int cy, LONG style = 0, LPARAM value = 0)
    {
        // The structure may live on the stack because SendMessage returns only after the message
        // has been handled.
        MDICREATESTRUCT create{"MdiTestChild", "child", nullptr, x, y, cx, cy, style, value};
        HWND child = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        QApplication::processEvents();
        return child;
    }
    static RECT RectOf(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    HWND frame = nullptr;
    HWND client = nullptr;
};

TEST_F(Mdi, ChildGetsItsPlaceSizeAndCreationData)
{
    // MAKELONG(4, 1) is 1 * 65536 + 4 = 65540, so a value cut to 16 bits on its way would arrive
    // as 4 and fail.
    HWND child = Child(10, 20, 200, 150, 0, MAKELONG(4, 1));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(CreationValue, MAKELONG(4, 1));
    // GetWindowRect gives screen coordinates, so the client's corner is subtracted to get the
    // place asked for.
    RECT clientRect = RectOf(client), childRect = RectOf(child);
    EXPECT_EQ(childRect.left - clientRect.left, 10);
    EXPECT_EQ(childRect.top - clientRect.top, 20);
    EXPECT_EQ(childRect.right - childRect.left, 200);
    EXPECT_EQ(childRect.bottom - childRect.top, 150);
    EXPECT_FALSE(IsIconic(child));
    EXPECT_FALSE(IsZoomed(child));
}

TEST_F(Mdi, MinimizeStyleStartsTheChildMinimized)
{
    HWND child = Child(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, WS_MINIMIZE);
    EXPECT_TRUE(IsIconic(child));
}

TEST_F(Mdi, SystemCommandsChangeTheChildsState)
{
    HWND child = Child(0, 0, 200, 100);
    // The steps build on each other: each starts in the state the one before left, so SC_RESTORE
    // is tried once from minimized and once from maximized.
    const struct {
        WPARAM command;
        bool iconic, zoomed;
    } steps[] = {{SC_MINIMIZE, true, false}, {SC_RESTORE, false, false}, {SC_MAXIMIZE, false, true}, {SC_RESTORE, false, false}};
    for (const auto& step : steps) {
        SendMessage(child, WM_SYSCOMMAND, step.command, 0);
        QApplication::processEvents();
        EXPECT_EQ(IsIconic(child), step.iconic) << step.command;
        EXPECT_EQ(IsZoomed(child), step.zoomed) << step.command;
    }
    // The last step left the child restored, so being zoomed here can only come from the client's
    // own message.
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    EXPECT_TRUE(IsZoomed(child));
}

TEST_F(Mdi, TitleBarCloseAsksTheChildFirst)
{
    HWND child = Child(0, 0, 200, 100);
    // The child's widget sits inside a QMdiSubWindow, and closing that outer window takes the path
    // of the title bar's close button.
    auto* sub = qobject_cast<QMdiSubWindow*>(WidgetOf(child)->parentWidget());
    ASSERT_NE(sub, nullptr);
    RefuseClose = true;
    sub->close();
    QApplication::processEvents();
    // Exactly one command is expected: the close must reach ChildProc once and destroy nothing by
    // itself.
    EXPECT_EQ(SystemCommands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_TRUE(IsWindow(child));

    RefuseClose = false;
    sub->close();
    QApplication::processEvents();
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Mdi, MoveWindowPlacesTheChildInClientCoordinates)
{
    HWND child = Child(0, 0, 100, 100);
    // The last two numbers are a width and a height, not a corner: the right edge lies at 30 + 250
    // = 280 in the client.
    MoveWindow(child, 30, 40, 250, 120, TRUE);
    RECT clientRect = RectOf(client), childRect = RectOf(child);
    EXPECT_EQ(childRect.left - clientRect.left, 30);
    EXPECT_EQ(childRect.top - clientRect.top, 40);
    EXPECT_EQ(childRect.right - childRect.left, 250);
    EXPECT_EQ(childRect.bottom - childRect.top, 120);
}

TEST_F(Mdi, ActiveChildIsTheLastOneMade)
{
    Child(0, 0, 100, 100);
    HWND second = Child(50, 50, 100, 100);
    // Nothing activates the second child explicitly, so making it must have done so.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), second);
}

} // namespace
