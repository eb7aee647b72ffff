// The user's folders: read from the environment, made as needed.
#include "platform/core/user_folders.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

std::string UserFolder(const char* variable, const char* underHome)
{
    // Anything but an absolute path, such as a variable that is unset, empty or relative, falls
    // through to HOME.
    const char* named = std::getenv(variable);
    if (named && named[0] == '/')
        return named;
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/" + underHome : std::string();
}

bool MakePrivateFolders(const std::string& folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) {
        // Read by the caller only when the path exists but is no folder.
        errno = ENOTDIR;
        return S_ISDIR(status.st_mode);
    }
    // Parents come first: "/a/b" makes "/a" before itself, and a slash at 0 ends the recursion, as
    // the root needs no making.
    size_t slash = folder.rfind('/');
    if (slash != 0 && slash != std::string::npos && !MakePrivateFolders(folder.substr(0, slash)))
        return false;
    // Another process may have made the folder since the stat.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
