// orlimo-cli on a terminal: the "# " prompt, and the line editor's history on the arrow
// keys. The program runs on a pseudo-terminal and is typed at like a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/cli/cli_runner.h"

namespace {

class Terminal {
public:
    explicit Terminal(const std::string& program)
    {
        child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (child_ < 0)
            failure_ = std::strerror(errno);
        if (child_ == 0) {
            setenv("TERM", "xterm", 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal()
    {
        if (child_ > 0 && !exited_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0)
            close(terminal_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool Started() const { return child_ > 0; }
    // Why no pseudo-terminal opened.
    const std::string& Failure() const { return failure_; }

    // Keys typed before the line editor has taken the terminal out of line mode may be
    // dropped when it does, so they wait for that.
    void Type(const std::string& keys)
    {
        ASSERT_TRUE(WaitForLineEditor()) << "the line editor never took the terminal";
        ASSERT_EQ(write(terminal_, keys.data(), keys.size()), ssize_t(keys.size()));
    }

    // Reads what the terminal shows until text appears after what was seen so far.
    bool WaitFor(const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (screen_.find(text, seen_) == std::string::npos)
            if (std::chrono::steady_clock::now() > deadline || !ReadScreen(100))
                return false;
        seen_ = screen_.find(text, seen_) + text.size();
        return true;
    }

    int ExitStatus()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child_, &status, WNOHANG) == child_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ReadScreen(10);
        }
        return -1;
    }

    const std::string& Screen() const { return screen_; }

private:
    int terminal_ = -1;
    pid_t child_ = -1;
    bool exited_ = false;
    std::string failure_;
    std::string screen_;
    size_t seen_ = 0;

    bool WaitForLineEditor()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        termios modes {};
        while (tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON))
            if (std::chrono::steady_clock::now() > deadline || !ReadScreen(10))
                return false;
        return !(modes.c_lflag & ICANON);
    }

    // Takes what the terminal shows within the time; false once the terminal is gone.
    bool ReadScreen(int milliseconds)
    {
        pollfd ready{terminal_, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0)
            return true;
        char bytes[256];
        ssize_t got = read(terminal_, bytes, sizeof bytes);
        if (got <= 0)
            return false;
        screen_.append(bytes, static_cast<size_t>(got));
        return true;
    }
};

TEST(Terminal, PromptsRunsTypedLinesAndRecallsThemWithTheUpArrow)
{
    CliFolder folder;
    Terminal terminal(folder.Program());
    if (!terminal.Started())
        GTEST_SKIP() << "no pseudo-terminal could be opened: " << terminal.Failure();
    ASSERT_TRUE(terminal.WaitFor("# ")) << terminal.Screen();
    terminal.Type("x = 6*7\r");
    ASSERT_TRUE(terminal.WaitFor("x = 42")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("# ")) << terminal.Screen();
    terminal.Type("\x1b[A+1\r"); // the last line again, with "+1" typed after it
    ASSERT_TRUE(terminal.WaitFor("x = 43")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("# ")) << terminal.Screen();
    terminal.Type("\x04"); // end of input
    EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
}

} // namespace
