// The two panes in a tiny frame, to look at: runs until "exit" is typed.
#include <cstdio>

#include "platform/qt/application.h"
#include "platform/qt/peers.h"
#include "tests/support/test_frame.h"

int main(int argc, char** argv)
{
    if (!InitPresentation(argc, argv)) {
        std::fputs("pane_demo: no display\n", stderr);
        return 1;
    }
    CreateTestFrame(640, 480);
    MSG message;
    while (!TestFrameMessages.size() && GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    DestroyTestFrame();
    EndPresentation();
    return 0;
}
