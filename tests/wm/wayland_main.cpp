// The Wayland tests run on a compositor of their own: weston without a display
// (its headless back end), its socket in a runtime folder of the tests' own, on Qt's Wayland
// platform. A compositor that cannot be started fails the run.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/qt/application.h"

namespace {

constexpr char Socket[] = "orlimo-wayland";
constexpr int StartTimeoutMs = 15000;

bool WaitForSocket(const std::filesystem::path& socket, pid_t compositor)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    int status;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(socket))
            return true;
        if (waitpid(compositor, &status, WNOHANG) == compositor)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Its log goes to a file, shown only when it cannot start. It ends when this process has
// ended: the application keeps its connection to the end, and a compositor gone before
// would end the process with a failure.
pid_t StartCompositor(const std::string& log)
{
    std::string socket = std::string("--socket=") + Socket;
    const char* const command[] = {"weston", "--backend=headless-backend.so", socket.c_str(), "--width=1280",
                                   "--height=1024", "--idle-time=0", nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(command[0], const_cast<char* const*>(command));
        _exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    std::string runtime = (std::filesystem::temp_directory_path() / "orlimo-wayland-XXXXXX").string();
    if (!mkdtemp(runtime.data())) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::string log = runtime + "/weston.log";
    pid_t compositor = StartCompositor(log);
    int result = 1;
    if (compositor < 0 || !WaitForSocket(std::filesystem::path(runtime) / Socket, compositor)) {
        std::fprintf(stderr, "cannot start weston (are the weston and qt6-wayland packages installed?)\n");
        std::ifstream text(log);
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(text), {}).c_str());
    } else {
        setenv("WAYLAND_DISPLAY", Socket, 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        // The application is left to the end of the process, with its connection.
        if (InitPresentation(argc, argv))
            result = RUN_ALL_TESTS();
        else
            std::fprintf(stderr, "no presentation on %s\n", Socket);
    }
    std::filesystem::remove_all(runtime);
    return result;
}
