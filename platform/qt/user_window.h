// The widgets of windows of the program's own classes, made and freed as the core creates
// and destroys the windows.
#pragma once

#include "platform/core/window.h"

void CreateUserWindowWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create);
void DestroyWindowWidget(HWND window);
