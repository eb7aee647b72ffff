// The safe save: the text goes to a new file beside the worksheet, through the platform's
// file layer, and is flushed to disk; only then does a rename put it in the worksheet's
// place. A worksheet that may not be written (no write permission) is never replaced; a
// device or a pipe is written into as it is.
#include "cli/save_worksheet.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace {

// Where the bytes go, and with which permissions. A device or a pipe is written directly:
// there is no old worksheet to keep, and renaming over it would replace the device.
struct SaveTarget {
    std::string path;
    mode_t mode;
    bool direct;
};

int FindSaveTarget(const char* fileName, SaveTarget* target)
{
    struct stat status {};
    if (stat(fileName, &status) != 0) {
        if (errno != ENOENT)
            return errno;
        mode_t mask = umask(0);
        umask(mask);
        *target = {fileName, static_cast<mode_t>(0666 & ~mask), false};
        return 0;
    }
    if (!S_ISREG(status.st_mode)) {
        *target = {fileName, 0, true};
        return 0;
    }
    // Root may write anything; a worksheet without write permission is kept all the same.
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    if (access(fileName, W_OK) != 0)
        return errno;
    // Through a link the linked file is replaced, not the link.
    char* resolved = realpath(fileName, nullptr);
    if (!resolved)
        return errno;
    *target = {resolved, static_cast<mode_t>(status.st_mode & 07777), false};
    std::free(resolved);
    return 0;
}

int WriteWholeFile(const std::string& path, const std::string& text)
{
    OFSTRUCT info;
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE);
    if (file == HFILE_ERROR)
        return info.nErrCode;
    errno = 0;
    UINT written = _lwrite(file, text.data(), static_cast<UINT>(text.size()));
    int error = written == text.size() ? 0 : (errno ? errno : EIO);
    if (_lclose(file) == HFILE_ERROR && !error)
        error = errno ? errno : EIO;
    return error;
}

int FlushToDisk(const std::string& path)
{
    int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno;
    int error = fsync(file) == 0 ? 0 : errno;
    close(file);
    return error;
}

// A fresh name beside the target, taken so that no other file is overwritten.
int ReserveNewName(const SaveTarget& target, std::string* name)
{
    *name = target.path + ".XXXXXX";
    int file = mkstemp(name->data());
    if (file < 0)
        return errno;
    close(file);
    return 0;
}

} // namespace

int SaveWorksheetFile(const char* fileName, const std::string& text)
{
    SaveTarget target;
    std::string newFile;
    if (int error = FindSaveTarget(fileName, &target))
        return error;
    if (target.direct)
        return WriteWholeFile(target.path, text);
    if (int error = ReserveNewName(target, &newFile))
        return error;
    int error = WriteWholeFile(newFile, text);
    if (!error && chmod(newFile.c_str(), target.mode) != 0)
        error = errno;
    if (!error)
        error = FlushToDisk(newFile);
    if (!error && rename(newFile.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error)
        unlink(newFile.c_str());
    return error;
}
