// The module file name: the running executable's own absolute path, as the kernel
// reports it for this process.
#include "platform/core/module.h"

#include <unistd.h>

int GetModuleFileName(HINSTANCE, char* buffer, int size)
{
    if (size <= 0)
        return 0;
    // readlink cuts the path to the room it is given and writes no terminator.
    ssize_t length = readlink("/proc/self/exe", buffer, static_cast<size_t>(size - 1));
    if (length < 0)
        length = 0;
    buffer[length] = '\0';
    return static_cast<int>(length);
}
