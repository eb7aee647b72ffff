// The fault tests' write call in place of the system's under the file layer.
#include "tests/support/write_faults.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "platform/core/files.h"

namespace {

size_t Room = 0; // bytes that may still be written

ssize_t LimitedWrite(int file, const void* bytes, size_t count)
{
    if (Room == 0) {
        errno = ENOSPC;
        return -1;
    }
    ssize_t put = write(file, bytes, std::min(count, Room));
    if (put > 0)
        Room -= static_cast<size_t>(put);
    return put;
}

} // namespace

void FailWritesAfter(size_t bytes)
{
    Room = bytes;
    WriteHook = LimitedWrite;
}

void EndWriteFaults()
{
    WriteHook = write;
}
