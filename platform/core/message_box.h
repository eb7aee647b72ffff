// MessageBox, routed to whichever front end runs: the desktop shows a modal box, the
// console prints it. Without a route the box prints to standard error and answers OK.
#pragma once

#include "platform/core/types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

using MessageBoxRoute = int (*)(HWND owner, const char* text, const char* caption, UINT type);
extern MessageBoxRoute MessageBoxHook;
