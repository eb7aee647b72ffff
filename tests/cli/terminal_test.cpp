// orlimo-cli on a terminal: the "# " prompt, the line editor's history on the arrow keys,
// and carets that point into the line as it stands after the prompt. The program runs on
// a pseudo-terminal and is typed at like a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/cli/cli_runner.h"

namespace {

class Terminal {
public:
    // The program's standard output goes to the terminal, or to outputPath when given.
    explicit Terminal(std::vector<std::string> command, const std::string& outputPath = "")
    {
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (child_ < 0)
            failure_ = std::strerror(errno);
        if (child_ == 0) {
            setenv("TERM", "xterm", 1);
            if (!outputPath.empty())
                dup2(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
            execv(argv[0], argv.data());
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
    Terminal terminal({folder.Program()});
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

struct CaretCase {
    const char* name;
    std::vector<std::string> arguments;
    bool outputToFile;
    std::string shown; // on the terminal, or in the file
};

// The terminal turns each "\n" of the output into "\r\n".
const CaretCase kCaretCases[] = {
    {"AfterThePromptTheCaretMovesByThePromptsWidth", {}, false,
     "# a = b + 1\r\n      ^ Error: undefined variable.\r\n# 1/0\r\nError: divide by 0\r\n# "},
    {"WithTheEchoTheCaretPointsIntoTheEcho", {"--echo"}, false,
     "# a = b + 1\r\n\r\na = b + 1\r\n    ^ Error: undefined variable.\r\n"
     "# 1/0\r\n\r\n1/0\r\nError: divide by 0\r\n# "},
    {"OutputToAFileKeepsTheEnginesColumn", {}, true, "    ^ Error: undefined variable.\nError: divide by 0\n"},
};

TEST(Terminal, CaretsPointAtTheirCharacterAsTheUserSeesTheLine)
{
    for (const CaretCase& c : kCaretCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::vector<std::string> command{folder.Program()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        std::string outputPath = c.outputToFile ? folder.Work("output") : "";
        Terminal terminal(command, outputPath);
        if (!terminal.Started())
            GTEST_SKIP() << "no pseudo-terminal could be opened: " << terminal.Failure();
        for (const char* line : {"a = b + 1\r", "1/0\r"}) {
            ASSERT_TRUE(terminal.WaitFor("# ")) << terminal.Screen();
            terminal.Type(line);
        }
        ASSERT_TRUE(terminal.WaitFor("# ")) << terminal.Screen();
        terminal.Type("\x04");
        EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
        if (c.outputToFile)
            EXPECT_EQ(ReadFile(outputPath), c.shown);
        else
            EXPECT_NE(terminal.Screen().find(c.shown), std::string::npos) << terminal.Screen();
    }
}

} // namespace
