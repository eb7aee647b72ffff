// A display of the tests' own with a real window manager on it: Xvfb on a free display
// number that it picks itself, and the manager, both ended with the tests; and what the
// window system shows of a window there.
#pragma once

#include <string>
#include <sys/types.h>

struct WindowManagerDisplay {
    pid_t server = 0;
    pid_t manager = 0;
    std::string name; // ":N"
    std::string folder; // a fresh temporary folder, removed at the end; the manager's home
};

// Starts both, the manager by its program's name (openbox, fluxbox, icewm, i3), and waits
// until the manager runs; false with the reason when either cannot start.
bool StartWindowManagerDisplay(WindowManagerDisplay* display, const std::string& manager, std::string* reason);
void StopWindowManagerDisplay(WindowManagerDisplay* display);

struct SeenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window as the user sees it on the display: the outermost window around it below the
// root (the manager's frame, when there is one), borders included; false when there is none.
bool SeenFrameOf(const std::string& display, unsigned long window, SeenRect* seen);
// The part of the screen that the manager leaves to windows (_NET_WORKAREA, without its
// panels); false when it tells none.
bool WorkAreaOf(const std::string& display, SeenRect* work);
