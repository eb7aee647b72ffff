// File handles over POSIX descriptors, closed on exec. Reads and writes carry on through
// interrupted and partial transfers, so a count short of the request means end of file
// (reading) and never a transfer cut off half way (writing).
#include "platform/core/files.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT kTransferError = static_cast<UINT>(HFILE_ERROR);
constexpr int kSeekOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};

int OpenFlags(UINT style)
{
    if (style & OF_CREATE)
        return O_WRONLY | O_CREAT | O_TRUNC;
    if (style & OF_WRITE)
        return O_WRONLY;
    // Without it, opening a pipe waits for a writer, and some devices wait for a carrier.
    return O_RDONLY | O_NONBLOCK;
}

bool IsDirectory(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Unknown;
}

} // namespace

WriteCall WriteHook = write;

HFILE OpenFile(const char* fileName, OFSTRUCT* info, UINT style)
{
    assert(fileName && info);
    int flags = OpenFlags(style);
    int file = open(fileName, flags | O_CLOEXEC, 0666);
    // Opening a folder for reading succeeds on POSIX; a file handle never names one.
    if (file >= 0 && (flags & O_ACCMODE) == O_RDONLY && IsDirectory(file)) {
        close(file);
        file = HFILE_ERROR;
        errno = EISDIR;
    }
    if (file < 0) {
        info->nErrCode = errno;
        return HFILE_ERROR;
    }
    info->nErrCode = 0;
    std::strncpy(info->szPathName, fileName, sizeof info->szPathName - 1);
    info->szPathName[sizeof info->szPathName - 1] = '\0';
    return file;
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    if (origin < 0 || origin >= static_cast<int>(std::size(kSeekOrigins)))
        return HFILE_ERROR;
    off_t position = lseek(file, offset, kSeekOrigins[origin]);
    if (position < 0 || position > INT32_MAX)
        return HFILE_ERROR;
    return static_cast<LONG>(position);
}

UINT _lread(HFILE file, void* buffer, UINT count)
{
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t got = read(file, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return kTransferError;
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t put = WriteHook(file, bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return kTransferError;
        done += static_cast<UINT>(put);
    }
    return count;
}

HFILE _lclose(HFILE file)
{
    return close(file) == 0 ? 0 : HFILE_ERROR;
}

FileKind KindOfFile(const char* fileName)
{
    struct stat status {};
    return stat(fileName, &status) == 0 ? KindOf(status.st_mode) : FileKind::Unknown;
}

FileKind KindOfHandle(HFILE file, long long* size)
{
    struct stat status {};
    *size = 0;
    if (fstat(file, &status) != 0)
        return FileKind::Unknown;
    if (S_ISREG(status.st_mode))
        *size = status.st_size;
    return KindOf(status.st_mode);
}
