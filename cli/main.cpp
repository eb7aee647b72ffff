// orlimo-cli: the engine on a console. Reads the options, opens the worksheet or starts a
// new one, runs each line of standard input as if typed into the Command pane and Enter
// pressed (without the echo), and saves the worksheet when asked.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/arguments.h"
#include "cli/console_frame.h"
#include "cli/console_panes.h"
#include "cli/line_reader.h"
#include "cli/save_worksheet.h"
#include "engine/interpreter.h"
#include "platform/core/module.h"
#include "shell/settings.h"
#include "shell/worksheet_reader.h"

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

// A new worksheet's three lines are no news on a console: only the variables are made.
bool StartWorksheet(const char* worksheet)
{
    if (!worksheet) {
        CommandPaneQuiet = true;
        ShowNewWorksheetVariables();
        CommandPaneQuiet = false;
        return true;
    }
    int openError = 0;
    if (ReplayWorksheet(worksheet, &openError)) {
        DeliverQueuedMessages();
        return true;
    }
    std::fprintf(stderr, "orlimo-cli: cannot open %s: %s\n", worksheet, std::strerror(openError));
    return false;
}

void RunInputLines()
{
    OpenLineReader();
    while (!ConsoleClosed && ReadInputLine(InputBuffer)) {
        ProcessInputLine();
        DeliverQueuedMessages();
    }
}

bool SaveIfAsked(const char* saveFile)
{
    if (!saveFile)
        return true;
    int error = SaveWorksheetFile(saveFile, VariablesPaneText());
    if (error)
        std::fprintf(stderr, "orlimo-cli: cannot save %s: %s\n", saveFile, std::strerror(error));
    return error == 0;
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
        std::puts("orlimo-cli " ORLIMO_VERSION);
        return 0;
    case ArgumentsOutcome::Bad:
        std::fprintf(stderr, "orlimo-cli: %s\n%s", problem.c_str(), ConsoleUsage);
        return ExitBadArguments;
    case ArgumentsOutcome::Run:
        break;
    }
    LoadConsoleSettings(arguments);
    CreateConsoleWindows();
    if (!StartWorksheet(arguments.worksheet))
        return ExitFailure;
    RunInputLines();
    bool written = FlushOutput();
    bool saved = SaveIfAsked(arguments.saveFile);
    return written && saved ? 0 : ExitFailure;
}
