// Making a folder read-only, and checking that a new file really cannot be made in it.
#include "tests/support/read_only_folder.h"

#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes away the right to create files in a folder for the lifetime of an object: the constructor
// chooses chmod or a bind mount by the effective user, and the destructor undoes the one that was
// used.
bool InPrivateMountNamespace()
{
    static const bool entered = unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

bool CanCreateIn(const std::string& folder)
{
    std::string probe = folder + "/probe";
    int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0)
        return false;
    close(file);
    unlink(probe.c_str());
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder))
{
    if (geteuid() != 0) {
        chmod(folder_.c_str(), 0555);
    } else if (InPrivateMountNamespace()) {
        mounted_ = mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_)
            mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    }
    // Judged by trying to create a file, whichever way was taken, so a remount that left the
    // folder writable gives false.
    made_ = !CanCreateIn(folder_);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Detaching works even while something still has the folder open.
    if (mounted_)
        umount2(folder_.c_str(), MNT_DETACH);
    else
        chmod(folder_.c_str(), 0755);
}
