// The system's millisecond clock.
#pragma once

#include "platform/core/types.h"

// Milliseconds since an arbitrary start, from a clock that never steps back; it wraps
// after about 49.7 days, so compare two readings by their difference.
DWORD GetTickCount();
