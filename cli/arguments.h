// The command line of orlimo-cli: options over the settings file, the files to save at the
// end, the echo of input lines and the worksheet to open. Only reads argv; the run applies
// what it finds.
#pragma once

#include <string>
#include <vector>

#include "engine/front_end.h"

struct OptionOverride {
    WORD SettingsRecord::*field;
    WORD value;
};

struct ConsoleArguments {
    std::vector<OptionOverride> overrides;
    const char* saveFile = nullptr;
    const char* saveLinesFile = nullptr;
    const char* worksheet = nullptr;
    bool echo = false; // each input line is printed before its output
};

enum class ArgumentsOutcome { Run, ShowUsage, ShowVersion, Bad };

extern const char ConsoleUsage[];

// Bad leaves what was wrong in *problem.
ArgumentsOutcome ParseArguments(int argc, char** argv, ConsoleArguments* arguments, std::string* problem);
// The -o values, over what the settings file said.
void ApplyOverrides(const ConsoleArguments& arguments);
