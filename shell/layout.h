// The window layout and the font in the settings file: read at start, written at exit.
#pragma once

#include "platform/gdi.h"

struct Placement {
    int x, y, cx, cy;
};

// The frame's place, its position for the first instance where window positions are known;
// true when a saved "Size" makes the saved layout present.
bool ReadFramePlacement(bool firstInstance, Placement* frame);
// The settings font, or null when none is saved or the saved one is not fixed-pitch.
HFONT ReadSettingsFont();
// A pane's saved place and state, by its key prefix ("Com" or "Var"); true when its
// state key is non-zero.
bool ReadPanePlacement(const char* prefix, Placement* pane);
// The exit save, then the help quit and the quit message; "Pos" only where window
// positions are known.
void SaveLayoutAndQuit(HWND frame);
