// The safe replace: find the file that is really meant and the permissions it keeps, write
// a new file beside it through the file layer, flush it to disk, rename it into place.
#include "platform/core/safe_replace.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace {

// Where the bytes go, and with which permissions. A direct target is written into.
struct ReplaceTarget {
    std::string path;
    mode_t mode = 0;
    bool direct = false;
};

ReplaceOutcome Failed(ReplaceResult result, int error)
{
    return {result, error ? error : EIO};
}

mode_t NewFileMode()
{
    // The umask can only be read by setting it.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// 0, or the errno that keeps the file from being replaced.
int FindTarget(const char* fileName, ReplaceTarget* target)
{
    struct stat status {};
    if (stat(fileName, &status) != 0) {
        if (errno != ENOENT)
            return errno;
        *target = {fileName, NewFileMode(), false};
        return 0;
    }
    if (!S_ISREG(status.st_mode)) {
        *target = {fileName, 0, true};
        return 0;
    }
    // Root may write anything; a file that no one may write is kept all the same.
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    if (access(fileName, W_OK) != 0)
        return errno;
    char* resolved = realpath(fileName, nullptr);
    if (!resolved)
        return errno;
    *target = {resolved, static_cast<mode_t>(status.st_mode & 07777), false};
    std::free(resolved);
    return 0;
}

// True when every byte was written.
bool WriteWhole(HFILE file, std::string_view content)
{
    constexpr size_t kChunk = 1 << 20;
    for (size_t at = 0; at < content.size(); at += kChunk) {
        UINT count = static_cast<UINT>(std::min(kChunk, content.size() - at));
        errno = 0;
        if (_lwrite(file, content.data() + at, count) != count)
            return false;
    }
    return true;
}

ReplaceOutcome WriteDirectly(const std::string& path, std::string_view content)
{
    OFSTRUCT info;
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE);
    if (file == HFILE_ERROR)
        return Failed(ReplaceResult::NotCreated, info.nErrCode);
    bool written = WriteWhole(file, content);
    int error = errno;
    if (_lclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    return written ? ReplaceOutcome{ReplaceResult::Replaced, 0} : Failed(ReplaceResult::WriteFailed, error);
}

// Writes, flushes and closes the new file; 0, or the errno of the first step that failed.
int FillNewFile(HFILE file, mode_t mode, std::string_view content, Outlives outlives)
{
    // A file system without permissions (FAT) refuses; the file then stays owner-only.
    (void)fchmod(file, mode);
    int error = 0;
    if (!WriteWhole(file, content) || (outlives == Outlives::Machine && fsync(file) != 0))
        error = errno ? errno : EIO;
    if (_lclose(file) != 0 && !error)
        error = errno;
    return error;
}

} // namespace

ReplaceOutcome ReplaceFileSafely(const char* fileName, std::string_view content, Outlives outlives)
{
    ReplaceTarget target;
    if (int error = FindTarget(fileName, &target))
        return Failed(ReplaceResult::NotCreated, error);
    if (target.direct)
        return WriteDirectly(target.path, content);
    std::string newFile = target.path + ".XXXXXX";
    HFILE file = mkostemp(newFile.data(), O_CLOEXEC);
    if (file < 0)
        return Failed(ReplaceResult::NotCreated, errno);
    int error = FillNewFile(file, target.mode, content, outlives);
    if (!error && rename(newFile.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (!error)
        return {ReplaceResult::Replaced, 0};
    unlink(newFile.c_str());
    return Failed(ReplaceResult::WriteFailed, error);
}
