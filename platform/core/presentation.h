// What a presentation (the desktop's widgets) plugs into the core. A core-only program
// leaves all of it empty: windows then have no peers and nothing waits for input.
#pragma once

#include "platform/core/window.h"

struct PresentationHooks {
    // A window of a class without its own widget was made, before its WM_CREATE.
    void (*windowCreated)(HWND window, const WNDCLASS* windowClass, const CREATESTRUCT* create) = nullptr;
    // A window is being destroyed, after its children.
    void (*windowDestroyed)(HWND window) = nullptr;
    // Blocks until input arrives or something is posted.
    void (*waitForInput)() = nullptr;
    // Something was posted: a wait in progress must return.
    void (*wake)() = nullptr;
    // The window that takes keyboard input now.
    HWND (*inputTarget)() = nullptr;
};

extern PresentationHooks Presentation;

// The presentation's own object for a window, kept beside it.
void SetWindowPeer(HWND window, void* peer);
void* GetWindowPeer(HWND window);
// Appends keyboard input; its window is the input target at the time it is taken.
void PostInputMessage(UINT message, WPARAM wParam, LPARAM lParam, uint32_t inputEvent);
// Posts a message made from a key (a character), keeping the key's record with it.
BOOL PostKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t inputEvent);
