// The saved places of the frame and the panes, taken only as far as they fit: the frame on
// the screens, the panes in the MDI client, none smaller than what keeps its title bar,
// menu bar and input line usable. A settings file may come from another screen or be
// anything at all.
#pragma once

#include "platform/gdi.h"
#include "shell/layout.h"

// The frame's saved size, at least the smallest usable frame (its menu bar, both panes'
// title bars side by side and the input line in the font) and at most the work area of the
// screen the frame is saved on (the primary one when it is on none, or no place is saved);
// its saved place moved as far as needed to keep the whole title bar on that screen. What
// is not saved (CW_USEDEFAULT) stays the system's; a place without a size is fitted with
// the smallest frame's.
void FitFramePlacement(Placement* frame, HFONT font);
// A pane's saved size and place in the MDI client by the same rule: at least its title
// bar, and the input line for the Command pane; at most the client; the whole pane inside
// the client, where a pane past an edge would bring scroll bars over that edge.
void FitPanePlacement(Placement* pane, bool inputLine, HFONT font);
// A frame or a pane made at a saved place without a saved size: the saved place fitted
// again with the size the system gave it. A minimized pane keeps its icon's place.
void FitMadeFrame(HWND frame, Placement saved, HFONT font);
void FitMadePane(HWND pane, Placement saved, bool inputLine, HFONT font);
