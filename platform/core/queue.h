// The message queue of the one thread. PostMessage appends; a posted WM_SETTEXT carries
// its own copy of the text, owned by the queue entry until it is dispatched.
// Posted messages are taken before keyboard input; GetMessage waits through the
// presentation when nothing is queued.
#pragma once

#include <string>

#include "platform/core/types.h"

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text; // a posted WM_SETTEXT's own copy; DispatchMessage passes it as lParam
    uint32_t inputEvent = 0; // the presentation's record of the key that made this message
};

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
LRESULT DispatchMessage(const MSG* message);
// The message being dispatched, or null.
const MSG* GetCurrentMessage();
