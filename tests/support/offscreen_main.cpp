// Tests of windows on screen run offscreen, in one application for the whole program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/qt/application.h"

int main(int argc, char** argv)
{
    // Whatever the tester's desktop sets (a Wayland session sets wayland).
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    if (!InitPresentation(argc, argv))
        return 1;
    int status = RUN_ALL_TESTS();
    EndPresentation();
    return status;
}
