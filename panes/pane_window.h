// The pane window class: an output log and, in the Command pane, an input line below it.
// Other code writes into a pane only through its messages (the pane text protocol).
#pragma once

#include "platform/gdi.h"

constexpr char PaneClassName[] = "Orlimo";

// Child IDs: the frame tells the Command pane's output log and input line by them.
constexpr int InputLineId = 1;
constexpr int CommandLogId = 2;
constexpr int VariablesLogId = 0;

// Window properties of a pane, by integer atom.
constexpr ATOM IconProperty = 1;
constexpr ATOM InputLineProperty = 2;
constexpr ATOM OutputLogProperty = 3;
constexpr ATOM MaxOutProperty = 4;
constexpr ATOM DelOutProperty = 5;

LRESULT CALLBACK ORLIMOPROC(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

HWND InputLineOf(HWND pane);
// The height that the input line takes at the foot of the Command pane in a font, with the
// gap above it.
int InputLineHeight(HFONT font);
HWND OutputLogOf(HWND pane);
