// The desktop program's entry: the presentation, the instance handles and WinMain. Where
// there is no display, orlimo-cli beside the program runs instead.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/core/instances.h"
#include "platform/core/module.h"
#include "platform/qt/application.h"
#include "platform/user.h"
#include "shell/desktop.h"

namespace {

int RunConsoleInstead(char** argv)
{
    std::fputs("orlimo: no display; starting orlimo-cli\n", stderr);
    char path[1024];
    GetModuleFileName(nullptr, path, sizeof path);
    std::string console(path);
    console.replace(console.rfind('/') + 1, std::string::npos, "orlimo-cli");
    argv[0] = console.data();
    execv(console.c_str(), argv);
    std::perror(console.c_str());
    return 1;
}

// The command line is one path, taken whole.
std::string CommandLineOf(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line.append(i > 1 ? " " : "").append(argv[i]);
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    if (!InitPresentation(argc, argv))
        return RunConsoleInstead(argv);
    int status = WinMain(CurrentInstance(), FindPreviousInstance("orlimo"), CommandLineOf(argc, argv).c_str(), SW_SHOWNORMAL);
    EndPresentation();
    return status;
}
