// The Configure, Font and About dialogs that the frame's commands open.
#pragma once

#include "platform/dialogs.h"

BOOL CALLBACK CONFIGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The range rule of one Configure field, when it loses the focus: a number outside least
// to greatest, or a text that is not a number, becomes the fallback; the number is written
// back in plain decimal form in every case.
void ValidateConfigField(HWND dialog, int field, UINT notification, WORD greatest, WORD least, WORD fallback);
// A new font from the font dialog, opening on CurrentFont; null when the user cancels.
HFONT ChooseNewFont();
