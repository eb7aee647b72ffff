// The test frame: just enough of a frame window to hold the two panes, hand WM_CLEAR and
// WM_SETFONT to both and note the commands that reach it.
#include "tests/support/test_frame.h"

#include <QApplication>
#include <QWidget>

#include "engine/front_end.h"
#include "engine/variables.h"
#include "panes/pane_window.h"
#include "platform/gdi.h"
#include "platform/qt/peers.h"
#include "resources/resource_ids.h"

// Builds a real frame with an MDI client and two panes that run ORLIMOPROC, for tests that need
// windows with fonts, focus and input. CreateTestFrame sets these handles and the engine's own,
// and DestroyTestFrame resets them all. Tests act on the windows, call PumpInput to let the
// effects arrive, and then read the panes or TestFrameMessages.
HWND TestFrame = nullptr;
HWND TestClient = nullptr;
std::vector<UINT> TestFrameMessages;

namespace {

LRESULT CALLBACK TestFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The new client size comes packed in lParam, the width in the low word and the height in
        // the high word.
        MoveWindow(TestClient, 0, 0, static_cast<int32_t>(LOWORD(lParam)), static_cast<int32_t>(HIWORD(lParam)), TRUE);
        return 0;
    case WM_CLEAR:
    case WM_SETFONT:
        SendMessage(VariablesPane, message, wParam, lParam);
        SendMessage(CommandPane, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Kept from DefWindowProc, so a close request is noted and the frame stays open.
        TestFrameMessages.push_back(WM_CLOSE);
        return 0;
    case WM_COMMAND:
        TestFrameMessages.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

void RegisterTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS frame{};
    frame.lpfnWndProc = TestFrameProc;
    frame.lpszClassName = "TestFrame";
    RegisterClass(&frame);
    WNDCLASS pane{};
    pane.lpfnWndProc = ORLIMOPROC;
    pane.lpszClassName = PaneClassName;
    RegisterClass(&pane);
    registered = true;
}

HWND CreatePane(const char* title, LPARAM creation)
{
    MDICREATESTRUCT create{PaneClassName, title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, creation};
    // SendMessage returns only after the child has been made, so a pointer to the local structure
    // is enough.
    return reinterpret_cast<HWND>(SendMessage(TestClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

} // namespace

void CreateTestFrame(int width, int height)
{
    RegisterTestClasses();
    // Emptied here and not in DestroyTestFrame, so the messages can still be read after the frame
    // is gone.
    TestFrameMessages.clear();
    TestFrame = CreateWindow("TestFrame", "Orlimo", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, 0, nullptr, nullptr);
    CLIENTCREATESTRUCT client{nullptr, FirstChildId};
    TestClient = CreateWindow("MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, TestFrame, 0,
                              nullptr, &client);
    WidgetOf(TestFrame)->show();
    WidgetOf(TestFrame)->activateWindow();
    FrameWindow = TestFrame;
    VariablesPane = CreatePane("Variables", MAKELONG(VariablesPaneIconResource, 0));
    CommandPane = CreatePane("Command", MAKELONG(CommandPaneIconResource, 1));
    // Goes to the frame, which hands it to both panes, so both must exist by now.
    SendMessage(TestFrame, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), 0);
    // The second limit pair shares one value, DelOut in the low word and MaxOut in the high one,
    // so each has 16 bits.
    SendMessage(CommandPane, EM_LIMITTEXT, Settings.MaxInp, MAKELONG(Settings.DelOut, Settings.MaxOut));
    SendMessage(TestClient, WM_MDITILE, 0, 0);
    SetFocus(CommandPane);
    PumpInput();
}

void DestroyTestFrame()
{
    DestroyWindow(TestFrame);
    // Lets what the destruction set off arrive before the handles are reset.
    PumpInput();
    TestFrame = TestClient = FrameWindow = CommandPane = VariablesPane = nullptr;
    ClearVariables();
}

void PumpInput()
{
    // Qt events can post messages and dispatched messages can cause new Qt events, so one pass
    // over both queues may leave work behind. Three rounds follow such a chain a few links and
    // still end if the two keep feeding each other.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Turns key presses into the character messages that typed text arrives as.
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
}
