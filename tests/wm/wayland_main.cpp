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
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/qt/application.h"

extern char** environ;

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
    std::string socket = std::string("--socket=") + Socket;
    const char* const command[] = {"weston", "--backend=headless-backend.so", socket.c_str(), "--width=1280",
                                   "--height=1024", "--idle-time=0", nullptr};
    // Its log is shown only when it cannot start.
    std::string log = runtime + "/weston.log";
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
    pid_t compositor = 0;
    int result = 1;
    bool spawned = posix_spawnp(&compositor, command[0], &output, nullptr, const_cast<char* const*>(command), environ) == 0;
    posix_spawn_file_actions_destroy(&output);
    if (!spawned || !WaitForSocket(std::filesystem::path(runtime) / Socket, compositor)) {
        std::fprintf(stderr, "cannot start weston (are the weston and qt6-wayland packages installed?)\n");
        std::ifstream text(log);
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(text), {}).c_str());
    } else {
        setenv("WAYLAND_DISPLAY", Socket, 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        if (InitPresentation(argc, argv)) {
            result = RUN_ALL_TESTS();
            EndPresentation();
        } else {
            std::fprintf(stderr, "no presentation on %s\n", Socket);
        }
    }
    if (compositor > 0) {
        kill(compositor, SIGTERM);
        waitpid(compositor, nullptr, 0);
    }
    std::filesystem::remove_all(runtime);
    return result;
}
