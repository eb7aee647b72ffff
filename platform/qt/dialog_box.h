// The controls of a dialog box as its keys need them, shared by the dialog box and
// IsDialogMessage.
#pragma once

#include <vector>

#include "platform/core/types.h"

struct DialogControl {
    HWND window;
    const char* className; // "Button", "Edit" or "Static"
    LONG style;
};

// The dialog's controls in the template's order, which is the tab order; null for a
// window that is no dialog box.
const std::vector<DialogControl>* ControlsOf(HWND dialog);
