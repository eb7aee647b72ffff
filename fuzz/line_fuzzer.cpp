// Arbitrary bytes as one typed line: cut at a NUL and to the input line's 200 characters as
// the Command pane hands it over, run by ProcessInputLine on the recording panes with the
// queue pumped after it, once with the default options and once with Case off and a table
// that is nearly full. Besides the pane rules: the interpreter writes only terminators into
// the line, a command word runs nothing else, and ParsePos stays within the line.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/interpreter.h"
#include "fuzz/pane_checks.h"
#include "platform/core/messages.h"
#include "tests/support/recording_panes.h"

namespace {

struct OptionRun {
    WORD caseSetting;
    WORD maxVar;
};

// Six variables fit once the five below are set: the second run meets the refusal box.
const OptionRun OptionRuns[] = {{1, 100}, {0, 6}};

struct StartVariable {
    const char* name;
    double value;
};

const StartVariable StartVariables[] = {
    {"Pi", 3.141592653589793}, {"e", 2.718281828459045}, {"deg", 0.017453292519943295}, {"x", 2}, {"y", 3},
};

void CheckOnlyTerminatorsWritten(const std::string& line)
{
    for (size_t i = 0; i < sizeof InputBuffer; ++i) {
        char typed = i < line.size() ? line[i] : '\0';
        if (InputBuffer[i] != typed && InputBuffer[i] != '\0')
            Violation("the interpreter writes only terminators into InputBuffer", std::to_string(i));
    }
}

void CheckCommandWordRanAlone(const std::string& startText)
{
    if (RecordedFrameMessages.empty())
        return;
    if (RecordedFrameMessages.size() != 1 || RecordedCommandText != startText)
        Violation("a command word posts one command and runs nothing else", RecordedCommandText);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CreateRecordingPanes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string line(bytes, strnlen(bytes, std::min(size, LongestTypedLine)));
    for (const OptionRun& run : OptionRuns) {
        StartRun(run.caseSetting, run.maxVar);
        for (const StartVariable& variable : StartVariables)
            ShowResult(variable.name, &variable.value);
        std::string startText = RecordedCommandText;

        std::memset(InputBuffer, 0, sizeof InputBuffer);
        line.copy(InputBuffer, line.size());
        ProcessInputLine();
        if (ParsePos < InputBuffer || ParsePos > InputBuffer + line.size())
            Violation("ParsePos stays within the line", std::to_string(ParsePos - InputBuffer));
        PumpMessages();

        CheckOnlyTerminatorsWritten(line);
        CheckCommandWordRanAlone(startText);
        CheckCommandPane(line.size());
        CheckPanesAgree();
        CheckVariablesPane();
    }
    return 0;
}
