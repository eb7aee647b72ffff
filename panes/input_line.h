// The Command pane's input line: Enter runs the line, Esc empties it, Up and Down recall
// earlier lines of the output log.
#pragma once

#include "platform/user.h"

// The pane key message: WM_USER with one of these codes, posted to the Command pane.
constexpr WPARAM EnterKey = 13;
constexpr WPARAM EscKey = 27;
constexpr WPARAM UpKey = VK_UP;
constexpr WPARAM DownKey = VK_DOWN;

extern WNDPROC InputLineBaseProc;

LRESULT CALLBACK InputLineProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam);
void HandlePaneKey(HWND pane, WPARAM key);
// While a typed line runs (a message box inside it dispatches queued messages), what would
// change the panes or the variables waits: it is posted again, in the order it came, once
// the line has returned. True when the message was kept to wait.
bool QueueUntilTheLineEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SwitchPaneFocus(HWND pane);
