// Instances through a lock file: the first instance finds the lock free (an exclusive
// lock succeeds), every instance then keeps a shared lock until it exits, so a later one
// finds it taken. The file is the user's own, in the runtime folder (or /tmp).
#include "platform/core/instances.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string LockFilePath(const char* programName)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/" + programName + ".lock";
    return "/tmp/" + std::string(programName) + "-" + std::to_string(getuid()) + ".lock";
}

} // namespace

HINSTANCE CurrentInstance()
{
    static int self;
    return reinterpret_cast<HINSTANCE>(&self);
}

HINSTANCE FindPreviousInstance(const char* programName)
{
    static int previous;
    int lock = open(LockFilePath(programName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return nullptr; // no lock to be had: take this one for the first
    bool alone = flock(lock, LOCK_EX | LOCK_NB) == 0;
    flock(lock, LOCK_SH); // held until the process ends; the descriptor stays open
    return alone ? nullptr : reinterpret_cast<HINSTANCE>(&previous);
}
