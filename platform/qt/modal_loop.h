// Qt's own dialogs run modally inside the program's message loop, so posted messages keep
// being dispatched while they are open.
#pragma once

#include <QDialog>

#include "platform/core/types.h"

// Shows the dialog application-modal and runs the loop until it finishes; then the owner
// gets back its activation and the focus window its focus. Answers the dialog's result.
int RunModalDialog(QDialog* dialog, HWND owner);
