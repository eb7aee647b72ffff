// The millisecond clock on the monotonic clock: cheap enough to read after every line of
// a long run.
#include "platform/core/ticks.h"

#include <chrono>

DWORD GetTickCount()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
