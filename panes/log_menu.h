// The context menu of the input line and the logs, and copying a result's value: which
// log line is a result is the log's layout (an echo follows the blank line before it).
#pragma once

#include <string>

#include "platform/user.h"

// WM_CONTEXTMENU from the pane's control: the line under the point (the caret's, for the
// Menu key) is the one that Copy Value and Copy Line take.
void ShowContextMenu(HWND pane, HWND control, LPARAM screenPoint);
// The value of the last result line of the pane's log to the clipboard; nothing without one.
void CopyLastResultValue(HWND pane);
// The text of the log's line as displayed.
std::string LogLineText(HWND log, LRESULT line);
