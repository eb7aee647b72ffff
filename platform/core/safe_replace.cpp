// The safe replace: find the file that is really meant and what it keeps (permissions,
// owner and group), clear away what earlier saves of it left behind, write a new file
// beside it through the file layer, flush it to disk, rename it into place.
#include "platform/core/safe_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace {

// The new file's name is "." + the target's name + kNewFileMark + six letters and digits.
constexpr std::string_view kNewFileMark = ".saving-";
constexpr size_t kRandomLength = 6;

// Where the bytes go, and what they keep. A direct target is written into.
struct ReplaceTarget {
    std::string path;
    mode_t mode = 0;
    bool direct = false;
    bool keepsOwner = false; // an old file's owner and group go to the new one
    uid_t owner = 0;
    gid_t group = 0;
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
        // A link to no file: a plain file put in the link's place would lose the link.
        if (lstat(fileName, &status) == 0)
            return ENOENT;
        *target = {fileName, NewFileMode()};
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
    *target = {resolved, static_cast<mode_t>(status.st_mode & 07777), false, true, status.st_uid, status.st_gid};
    std::free(resolved);
    return 0;
}

size_t NameStart(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The part of a new file's name before its random letters. A target's name near the
// longest a name can be is cut so that the new file's name still fits.
std::string NewFilePrefix(const std::string& path)
{
    constexpr size_t kRoom = NAME_MAX - 1 - kNewFileMark.size() - kRandomLength;
    return "." + path.substr(NameStart(path), kRoom) + std::string(kNewFileMark);
}

bool IsLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNewFileName(std::string_view name, std::string_view prefix)
{
    return name.size() == prefix.size() + kRandomLength && name.starts_with(prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(), IsLetterOrDigit);
}

// A new file that no save holds locked is what a save cut short left behind. Only this
// user's plain files are looked at, and what was opened must be what was looked at.
void RemoveIfLeftOver(int folder, const char* name)
{
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != geteuid())
        return;
    int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat opened {};
    if (fstat(file, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        flock(file, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder, name, 0);
    close(file);
}

// A folder that cannot be listed is left as it is: the save itself may still work there.
void RemoveLeftovers(const std::string& path)
{
    size_t nameStart = NameStart(path);
    std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
    std::string prefix = NewFilePrefix(path);
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing))
        if (IsNewFileName(entry->d_name, prefix))
            RemoveIfLeftOver(dirfd(listing), entry->d_name);
    closedir(listing);
}

// A save clearing leftovers may take the lock of a file just made, before its maker does,
// and remove it: then the lock is refused or the file has lost its name. A file system
// without locks gives none to either side.
bool LockedWithItsName(HFILE file)
{
    if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat status {};
    return fstat(file, &status) != 0 || status.st_nlink > 0;
}

// The new file beside the target, private to this user and locked until it is renamed or
// removed; its name goes to newFile.
HFILE CreateNewFile(const std::string& path, std::string* newFile)
{
    std::string pattern = path.substr(0, NameStart(path)) + NewFilePrefix(path) + std::string(kRandomLength, 'X');
    for (;;) {
        *newFile = pattern;
        HFILE file = mkostemp(newFile->data(), O_CLOEXEC);
        if (file < 0 || LockedWithItsName(file))
            return file;
        _lclose(file);
    }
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

// Opening waits for no one: a pipe without a reader is refused (ENXIO). The writes then
// wait as a pipe's or a device's do.
ReplaceOutcome WriteDirectly(const std::string& path, std::string_view content)
{
    HFILE file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return Failed(ReplaceResult::NotCreated, errno);
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    bool written = WriteWhole(file, content);
    int error = errno;
    if (_lclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    return written ? ReplaceOutcome{ReplaceResult::Replaced, 0} : Failed(ReplaceResult::WriteFailed, error);
}

// Root gives the new file the old one's owner and group; anyone else its group where they
// belong to it. Where that is not allowed (EPERM) the new file stays the saver's.
int KeepOwner(HFILE file, const ReplaceTarget& target)
{
    if (!target.keepsOwner || fchown(file, target.owner, target.group) == 0)
        return 0;
    if (errno != EPERM)
        return errno;
    // The group alone, which the saver may give where they belong to it.
    if (fchown(file, static_cast<uid_t>(-1), target.group) != 0 && errno != EPERM)
        return errno;
    return 0;
}

// Writes the new file, gives it its owner and permissions, flushes it; 0, or the errno of
// the first step that failed. Until then it is the saver's alone, as a leftover stays.
int FillNewFile(HFILE file, const ReplaceTarget& target, std::string_view content, Outlives outlives)
{
    if (!WriteWhole(file, content))
        return errno ? errno : EIO;
    if (int error = KeepOwner(file, target))
        return error;
    // After the owner, which clears the set-id bits. A file system without permissions
    // (FAT) refuses; the file then stays owner-only.
    (void)fchmod(file, target.mode);
    if (outlives == Outlives::Program || fsync(file) == 0)
        return 0;
    return errno ? errno : EIO;
}

} // namespace

ReplaceOutcome ReplaceFileSafely(const char* fileName, std::string_view content, Outlives outlives)
{
    ReplaceTarget target;
    if (int error = FindTarget(fileName, &target))
        return Failed(ReplaceResult::NotCreated, error);
    if (target.direct)
        return WriteDirectly(target.path, content);
    RemoveLeftovers(target.path);
    std::string newFile;
    HFILE file = CreateNewFile(target.path, &newFile);
    if (file < 0)
        return Failed(ReplaceResult::NotCreated, errno);
    int error = FillNewFile(file, target, content, outlives);
    if (!error && rename(newFile.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error)
        unlink(newFile.c_str());
    // Closed only now, which ends the lock: fsync has already heard of every write's fate.
    _lclose(file);
    return error ? Failed(ReplaceResult::WriteFailed, error) : ReplaceOutcome{ReplaceResult::Replaced, 0};
}
