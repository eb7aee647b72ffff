// The program's own loop inside a modal box (message box, dialog box, font dialog), so
// posted messages keep being dispatched while it is open, and the way back to its owner.
#pragma once

#include "platform/core/types.h"

// Runs until `finished` is set; the box posts a wake-up message when it sets it. A dialog's
// keys go through IsDialogMessage first. A quit message ends the loop and is posted again,
// so the outer loop ends too.
void RunModalLoop(const bool& finished, HWND dialog);
// Gives the owner's window back its activation and `focus` the focus: without a window
// manager (under Xvfb, offscreen) nothing else would.
void ReturnToOwner(HWND owner, HWND focus);
