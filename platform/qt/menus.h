// Menus on screen: a loaded menu becomes a window's QMenuBar.
#pragma once

#include <QMainWindow>
#include <QMenu>

#include "platform/user.h"

// Shows the menu as the window's menu bar; its commands and popups report to the window.
void AttachMenuBar(HWND window, QMainWindow* widget, HMENU menu);
// The Qt menu of a popup, for the MDI client's list of children.
QMenu* QtMenuOf(HMENU popup);
