// Focus as the input filter and the MDI client see it: the focus events of our widgets,
// and the focus that a restored MDI child gets back.
#pragma once

#include <QEvent>
#include <QObject>

#include "platform/core/types.h"

// Sends WM_SETFOCUS / WM_KILLFOCUS for a focus event of a window's own widget; false, so
// that Qt goes on with the event.
bool HandleFocusEvent(QObject* watched, QEvent* event);
// After an MDI child is restored: the focus goes to the window that waited for it inside
// the child, or else to focus.
void RestoreFocusWithin(HWND restored, HWND focus);
