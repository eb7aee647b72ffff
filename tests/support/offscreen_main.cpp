// Tests of windows on screen run offscreen, in one application for the whole program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/qt/application.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (!InitPresentation(argc, argv))
        return 1;
    int status = RUN_ALL_TESTS();
    EndPresentation();
    return status;
}
