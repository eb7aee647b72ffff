// Focus as the input filter and the MDI client see it: the focus events of our widgets,
// the focus kept across a change of an MDI child's state, and the focus of a child that
// the user makes active.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

#include "platform/core/types.h"

// Sends WM_SETFOCUS / WM_KILLFOCUS for a focus event of a window's own widget; false, so
// that Qt goes on with the event.
bool HandleFocusEvent(QObject* watched, QEvent* event);
// Runs the program's change of an MDI child's state (restore, maximize): afterwards the
// focus is where it was, or on the window inside the child that waited for it.
void ChangeKeepingFocus(HWND child, const std::function<void()>& change);
// A child that becomes active other than through the program's own focus change gets the
// focus, and its WM_SETFOCUS passes it on.
void FocusActivatedChild(HWND child);
// Whether the window is the ancestor or lies inside it.
bool IsWithin(HWND window, HWND ancestor);
