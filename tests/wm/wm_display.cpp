// Xvfb tells the display number it chose through a pipe (-displayfd); openbox tells that it
// manages the screen by running its start-up command, which leaves a file behind.
#include "tests/wm/wm_display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 15000;

pid_t Spawn(const char* const argv[], int keptFd)
{
    pid_t pid = fork();
    if (pid == 0) {
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keptFd)
                close(fd);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid;
}

bool Exited(pid_t pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == pid;
}

bool ReadDisplayNumber(int fd, pid_t server, std::string* number, std::string* reason)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    char c;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 100) > 0) {
            if (read(fd, &c, 1) != 1) {
                *reason = "Xvfb closed its display pipe without a number (is the xvfb package installed?)";
                return false;
            }
            if (c == '\n')
                return !number->empty();
            *number += c;
        } else if (Exited(server)) {
            *reason = "Xvfb ended before it opened a display (is the xvfb package installed?)";
            return false;
        }
    }
    *reason = "Xvfb gave no display number in time";
    return false;
}

bool WaitForFile(const std::string& path, pid_t manager, std::string* reason)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(path))
            return true;
        if (Exited(manager)) {
            *reason = "openbox ended before it managed the screen (is the openbox package installed?)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *reason = "openbox did not start in time";
    return false;
}

void End(pid_t* pid)
{
    if (*pid <= 0)
        return;
    kill(*pid, SIGTERM);
    waitpid(*pid, nullptr, 0);
    *pid = 0;
}

} // namespace

bool StartWindowManagerDisplay(WindowManagerDisplay* display, std::string* reason)
{
    if (!display->folder.Made()) {
        *reason = "no temporary folder";
        return false;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        *reason = "no pipe";
        return false;
    }
    std::string fd = std::to_string(pipeFds[1]);
    const char* server[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    display->server = Spawn(server, pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    bool opened = ReadDisplayNumber(pipeFds[0], display->server, &number, reason);
    close(pipeFds[0]);
    if (!opened)
        return false;
    display->name = ":" + number;
    setenv("DISPLAY", display->name.c_str(), 1);
    std::string ready = (display->folder.Path() / "openbox-ready").string();
    std::string startup = "touch " + ready;
    const char* manager[] = {"openbox", "--startup", startup.c_str(), nullptr};
    display->manager = Spawn(manager, -1);
    return WaitForFile(ready, display->manager, reason);
}

void StopWindowManagerDisplay(WindowManagerDisplay* display)
{
    End(&display->manager);
    End(&display->server);
}
