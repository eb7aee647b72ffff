// MessageBox: handed to the front end's route, or printed when there is none.
#include "platform/core/message_box.h"

#include <cstdio>

MessageBoxRoute MessageBoxHook = nullptr;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    if (MessageBoxHook)
        return MessageBoxHook(owner, text, caption, type);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text);
    return IDOK;
}
