// A tiny frame for tests and demonstrations of the panes on screen: a top-level window
// with an MDI client, the Variables pane and the Command pane, with the engine writing
// into them. Needs the presentation (InitPresentation) to be running.
#pragma once

#include <vector>

#include "platform/user.h"

extern HWND TestFrame;
extern HWND TestClient;
extern std::vector<UINT> TestFrameMessages; // WM_CLOSE, or the WM_COMMAND wParam

void CreateTestFrame(int width, int height);
void DestroyTestFrame();
// Runs Qt's events and the program's queue, as the message loop would, until both are idle.
void PumpInput();
