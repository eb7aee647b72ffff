// The sub-window around an MDI child's widget, shared by the MDI client and geometry.
#pragma once

#include <QMdiSubWindow>

#include "platform/core/types.h"

// The sub-window that frames the window, or null when it is no MDI child.
QMdiSubWindow* SubWindowOf(HWND window);
