// The Variables pane's log: a double click on a line types its variable's name into the
// Command pane's input line, at its caret, and gives that the focus.
#pragma once

#include "platform/user.h"

extern WNDPROC VariablesLogBaseProc;

LRESULT CALLBACK VariablesLogProc(HWND log, UINT message, WPARAM wParam, LPARAM lParam);
