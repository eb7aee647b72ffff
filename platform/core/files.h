// File handles: OpenFile and the _l functions over POSIX descriptors, closed on exec.
// _lread and _lwrite transfer the whole count unless the file ends or an error occurs;
// failures answer HFILE_ERROR (cast to UINT for the transfers).
#pragma once

#include <sys/types.h>

#include "platform/core/types.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

struct OFSTRUCT {
    int nErrCode = 0; // errno of a failed open
    char szPathName[256] = {};
};

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_CREATE = 0x1000;

HFILE OpenFile(const char* fileName, OFSTRUCT* info, UINT style);
LONG _llseek(HFILE file, LONG offset, int origin);
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
HFILE _lclose(HFILE file);

// The system call under _lwrite. Fault tests put their own in its place (a disk that fills
// up, a write cut short); the program leaves it alone.
using WriteCall = ssize_t (*)(int file, const void* bytes, size_t count);
extern WriteCall WriteHook;
