// Tests that depend on a window manager run on a display of their own with openbox, on the
// desktop's own platform plugin. A display that cannot be started fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/qt/application.h"
#include "tests/wm/wm_display.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    WindowManagerDisplay display;
    std::string reason;
    if (!StartWindowManagerDisplay(&display, "openbox", &reason)) {
        std::fprintf(stderr, "cannot start a display with a window manager: %s\n", reason.c_str());
        StopWindowManagerDisplay(&display);
        return 1;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 1;
    if (InitPresentation(argc, argv)) {
        result = RUN_ALL_TESTS();
        EndPresentation();
    } else {
        std::fprintf(stderr, "no presentation on %s\n", display.name.c_str());
    }
    StopWindowManagerDisplay(&display);
    return result;
}
