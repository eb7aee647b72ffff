// A display of the tests' own with a real window manager on it: Xvfb on a free display
// number that it picks itself, and openbox, both ended with the tests.
#pragma once

#include <string>
#include <sys/types.h>

#include "tests/support/test_files.h"

struct WindowManagerDisplay {
    pid_t server = 0;
    pid_t manager = 0;
    std::string name; // ":N"
    TemporaryFolder folder{"orlimo-wm"}; // where openbox tells that it is ready
};

// Starts both and waits until openbox runs; false with the reason when either cannot start.
bool StartWindowManagerDisplay(WindowManagerDisplay* display, std::string* reason);
void StopWindowManagerDisplay(WindowManagerDisplay* display);
