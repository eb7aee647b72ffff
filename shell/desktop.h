// The desktop program's process-wide state beside the engine's: the instance, the MDI
// client, the accelerators and the panes' font. The frame and the panes are the engine's
// FrameWindow, CommandPane and VariablesPane.
#pragma once

#include "platform/gdi.h"

extern HINSTANCE Instance;
extern HWND MdiClient;
extern HACCEL Accelerators;
extern HFONT CurrentFont;

constexpr char FrameClassName[] = "OrlimoFrame";
constexpr char ProgramTitle[] = "Orlimo";

// The frame's destruction saves the layout only once start-up is complete.
extern bool StartupComplete;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand);
bool InitInstance(HINSTANCE previousInstance, const char* commandLine, int showCommand);
void RunMessageLoop();
LRESULT CALLBACK FRAMEWNDPROC(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
