// Modal boxes run inside the program's message loop, so posted messages keep being
// dispatched while they are open: Qt's own dialogs (message box, font dialog) and the
// program's dialog boxes, whose keys go through IsDialogMessage first.
#pragma once

#include <QDialog>

#include "platform/core/types.h"

// Shows the dialog application-modal and runs the loop until it finishes; then the owner
// gets back its activation and the focus window its focus. Answers the dialog's result.
int RunModalDialog(QDialog* dialog, HWND owner);
// Runs the loop until `finished` is set; whoever sets it posts a wake-up message. A quit
// message ends the loop and is posted again, so the outer loop ends too.
void RunModalLoop(const bool& finished, HWND dialog);
// Gives the owner's window back its activation and `focus` the focus: without a window
// manager (under Xvfb, offscreen) nothing else would.
void ReturnToOwner(HWND owner, HWND focus);
