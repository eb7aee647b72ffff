// The system window classes of the presentation, registered once at start. Their
// procedures make their widgets themselves, at WM_CREATE.
#pragma once

#include "platform/core/window.h"

void RegisterEditClass();
void RegisterMdiClientClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterDialogClass();
// Registers a class of the presentation's own, marked as a system class.
void RegisterSystemClass(const char* name, WNDPROC proc);
bool IsSystemClass(const WNDCLASS* windowClass);
