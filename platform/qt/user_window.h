// The widgets of windows of the program's own classes, made and freed as the core creates
// and destroys the windows; a top-level one takes its outer size once it is on screen.
#pragma once

#include "platform/core/window.h"

#include <QSize>

class QWidget;

void CreateUserWindowWidget(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create);
void DestroyWindowWidget(HWND window);
// Sizes a new top-level window so that its frame has the size it was created with, now
// that the frame is known; later calls do nothing.
void TakeOuterSize(QWidget* window);
// Sizes a top-level window so that its frame has the size; before the frame is known, the
// size waits for it as a created one does.
void ResizeOuter(QWidget* window, QSize size);
