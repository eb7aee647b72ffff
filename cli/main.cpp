// orlimo-cli: the engine on a console. Reads the options, opens the worksheet or starts a
// new one, runs each line of standard input as if typed into the Command pane and Enter
// pressed (with the pane's echo only when asked), and saves the worksheet and the lines
// when asked, but never over a worksheet that was read only in part.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "cli/arguments.h"
#include "cli/console_frame.h"
#include "cli/console_panes.h"
#include "cli/line_reader.h"
#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "files/settings.h"
#include "files/typed_lines.h"
#include "files/worksheet_reader.h"
#include "platform/core/module.h"
#include "platform/core/safe_replace.h"
#include "platform/core/window.h"
#include "resources/version.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitBadArguments = 2;

// The desktop program beside orlimo-cli owns the settings file; both read the same one.
void LoadConsoleSettings(const ConsoleArguments& arguments)
{
    char ownPath[ModulePathSize];
    GetModuleFileName(nullptr, ownPath, sizeof ownPath);
    std::string desktopPath(ownPath);
    desktopPath.replace(desktopPath.rfind('/') + 1, std::string::npos, "orlimo");
    SetModulePath(desktopPath.c_str());
    LoadSettings();
    ApplyOverrides(arguments);
}

// After what standard output holds so far, so that the two read in order when merged.
void ReportProblem(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "orlimo-cli: %s\n", message.c_str());
}

// A new worksheet's three lines are no news on a console: only the variables are made.
// A reading that stops early has run the lines before, and says why after their reports;
// false when the worksheet could not be read at all.
bool StartWorksheet(const char* worksheet, WorksheetReading* reading)
{
    if (!worksheet) {
        CommandPaneQuiet = true;
        ShowNewWorksheetVariables();
        CommandPaneQuiet = false;
        reading->whole = true;
        return true;
    }
    ReplayWorksheet(worksheet, reading);
    DeliverQueuedMessages();
    if (!reading->whole)
        ReportProblem(ReadingMessage(worksheet, *reading));
    return reading->line != 0;
}

// A caret counts columns of the line; without the echo, the line the user sees is the one
// typed after the prompt, when there is one. The lines are kept only for --save-lines.
void RunInputLines(const ConsoleArguments& arguments)
{
    OpenLineReader();
    CaretShift = arguments.echo ? 0 : PromptWidthOnOutput();
    while (!ConsoleClosed && ReadInputLine(InputBuffer)) {
        if (arguments.echo)
            EchoInputLine();
        if (arguments.saveLinesFile)
            KeepTypedLine(InputBuffer);
        ProcessInputLine();
        DeliverQueuedMessages();
    }
}

// The same file by device and inode, or by path while one of them does not exist.
bool IsSameFile(const char* first, const char* second)
{
    struct stat one {};
    struct stat other {};
    if (stat(first, &one) == 0 && stat(second, &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    std::error_code ignored;
    return std::filesystem::weakly_canonical(first, ignored) == std::filesystem::weakly_canonical(second, ignored);
}

bool SaveIfAsked(const char* saveFile, std::string_view content, const ConsoleArguments& arguments,
                 const WorksheetReading& reading)
{
    if (!saveFile)
        return true;
    if (!reading.whole && IsSameFile(arguments.worksheet, saveFile)) {
        ReportProblem("not saving over \"" + ShownFileName(saveFile) + "\": reading it stopped at line " +
                      std::to_string(reading.line) + ", and the lines from there on would be lost.");
        return false;
    }
    ReplaceOutcome outcome = ReplaceFileSafely(saveFile, content);
    if (outcome.error)
        std::fprintf(stderr, "orlimo-cli: cannot save %s: %s\n", ShownFileName(saveFile).c_str(), std::strerror(outcome.error));
    return outcome.result == ReplaceResult::Replaced;
}

bool FlushOutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "orlimo-cli: cannot write output: %s\n", std::strerror(errno));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    ConsoleArguments arguments;
    std::string problem;
    switch (ParseArguments(argc, argv, &arguments, &problem)) {
    case ArgumentsOutcome::ShowUsage:
        std::fputs(ConsoleUsage, stdout);
        return 0;
    case ArgumentsOutcome::ShowVersion:
        std::printf("orlimo-cli (Orlimo) %s\n", OrlimoVersion);
        return 0;
    case ArgumentsOutcome::Bad:
        std::fprintf(stderr, "orlimo-cli: %s\n%s", problem.c_str(), ConsoleUsage);
        return ExitBadArguments;
    case ArgumentsOutcome::Run:
        break;
    }
    LoadConsoleSettings(arguments);
    CreateConsoleWindows();
    WorksheetReading reading;
    if (!StartWorksheet(arguments.worksheet, &reading))
        return ExitFailure;
    if (arguments.saveLinesFile)
        BeginTypedLines(VariablesPaneText());
    RunInputLines(arguments);
    bool written = FlushOutput();
    bool saved = SaveIfAsked(arguments.saveFile, VariablesPaneText(), arguments, reading);
    saved = SaveIfAsked(arguments.saveLinesFile, TypedLinesText(), arguments, reading) && saved;
    return written && saved && reading.whole ? 0 : ExitFailure;
}
