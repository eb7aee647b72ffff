// File handles: OpenFile and the _l functions over POSIX descriptors, closed on exec.
// _lread and _lwrite transfer the whole count unless the file ends or an error occurs;
// failures answer HFILE_ERROR (cast to UINT for the transfers). A handle opened for
// reading never waits: not at the open (a pipe without a writer, a device) nor to read.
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

// What a name or a handle stands for: only a regular file has a size and an end that
// stays put. Unknown when it cannot be looked at (a name that does not exist).
enum class FileKind { Regular, Folder, Pipe, Device, Socket, Unknown };
// The kind of file the name stands for, a symbolic link followed; looking opens nothing.
FileKind KindOfFile(const char* fileName);
// The kind of file the handle names; *size is a regular file's size in bytes, else 0.
FileKind KindOfHandle(HFILE file, long long* size);

// The system call under _lwrite. Fault tests put their own in its place (a disk that fills
// up, a write cut short); the program leaves it alone.
using WriteCall = ssize_t (*)(int file, const void* bytes, size_t count);
extern WriteCall WriteHook;
