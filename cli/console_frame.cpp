// The console's frame: forwards a clear to both panes, ends the run on a close request and
// prints the help summary for the Help Contents command. Message boxes, like the desktop's
// modal ones, first deliver what is queued and then print on standard error.
#include "cli/console_frame.h"

#include <cstdio>

#include "cli/console_panes.h"
#include "cli/help_summary.h"
#include "engine/front_end.h"
#include "platform/core/message_box.h"
#include "platform/core/queue.h"
#include "platform/core/window.h"
#include "resources/resource_ids.h"

bool ConsoleClosed = false;

namespace {

constexpr char FrameClass[] = "OrlimoConsoleFrame";

LRESULT CALLBACK ConsoleFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLEAR:
        SendMessage(CommandPane, WM_CLEAR, 0, 0);
        SendMessage(VariablesPane, WM_CLEAR, 0, 0);
        return 0;
    case WM_CLOSE:
        ConsoleClosed = true;
        return 0;
    case WM_COMMAND:
        if (wParam == HelpContentsCommand)
            PrintHelpSummary();
        return 0;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

int ShowConsoleBox(HWND, const char* text, const char* caption, UINT)
{
    DeliverQueuedMessages();
    // Standard output first, so that both read in order when they go to one place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text);
    return IDOK;
}

} // namespace

void CreateConsoleWindows()
{
    WNDCLASS frame{};
    frame.lpfnWndProc = ConsoleFrameProc;
    frame.lpszClassName = FrameClass;
    RegisterClass(&frame);
    RegisterConsolePaneClasses();
    FrameWindow = CreateWindow(FrameClass, "Orlimo", 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr);
    VariablesPane = CreateWindow(VariablesPaneClass, "Variables", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    CommandPane = CreateWindow(CommandPaneClass, "Command", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    MessageBoxHook = ShowConsoleBox;
}

void DeliverQueuedMessages()
{
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}
