// The engine's speed on typed lines: ProcessInputLine, then the queued reports dispatched
// as the message loop would, timed per statement. Silent panes drop what they are sent,
// so a case on them times the engine alone; the tests' recording panes keep every text,
// and the same case on them shows what such panes add. Also how cost grows with a
// statement's length, its nesting and the size of the variable table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "engine/number_format.h"
#include "engine/variables.h"
#include "platform/core/platform.h"
#include "tests/support/recording_panes.h"

namespace {

enum Panes : int64_t { Silent, Recording };

LRESULT CALLBACK SilentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_SETTEXT ? 0 : DefWindowProc(window, message, wParam, lParam);
}

void CreateSilentPanes()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS silent{};
        silent.lpfnWndProc = SilentProc;
        silent.lpszClassName = "SilentPane";
        RegisterClass(&silent);
        registered = true;
    }
    FrameWindow = CreateWindow("SilentPane", "Orlimo", 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr);
    VariablesPane = CreateWindow("SilentPane", "Variables", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    CommandPane = CreateWindow("SilentPane", "Command", 0, 0, 0, 0, 0, FrameWindow, 0, nullptr, nullptr);
    ClearVariables();
}

// As the Command pane hands a line over: copied into InputBuffer, run, reports delivered.
void RunStatementLine(const char* statement)
{
    std::memcpy(InputBuffer, statement, std::strlen(statement) + 1);
    ProcessInputLine();
    PumpMessages();
}

void RunLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        RunStatementLine(line.c_str());
}

const char* PanesName(Panes panes) { return panes == Silent ? "silent panes" : "recording panes"; }

// Default options, an empty table and the panes of the given kind.
void OpenPanes(Panes panes)
{
    Settings = SettingsRecord{};
    if (panes == Silent)
        CreateSilentPanes();
    else
        CreateRecordingPanes();
}

void ClosePanes(benchmark::State& state, int64_t statementsPerIteration = 1)
{
    DestroyRecordingPanes(); // destroys whichever frame is open, and empties the table
    Settings = SettingsRecord{};
    state.SetItemsProcessed(state.iterations() * statementsPerIteration);
}

// The Command pane's record only grows; emptying it now and then keeps rounds alike.
void ForgetCommandText() { RecordedCommandText.clear(); }

// bench/compare.sh's workload: v1 = 1.5, then cycles of four statements.
std::vector<std::string> ComparisonWorkload()
{
    const char* const cycle[] = {
        "v2 = v1*2 + 3/v1 - v1^2",
        "v3 = sqrt(v2*v2+1)",
        "v4 = sin(v1)+cos(v1)+ln(v1)",
        "v1 = v1+0.001",
    };
    std::vector<std::string> workload{"v1 = 1.5"};
    for (int round = 0; round < 1000; ++round)
        workload.insert(workload.end(), std::begin(cycle), std::end(cycle));
    return workload;
}

void TypicalStatement(benchmark::State& state)
{
    const std::vector<std::string> workload = ComparisonWorkload();
    const Panes panes = static_cast<Panes>(state.range(0));
    OpenPanes(panes);
    size_t next = 0;
    for (auto _ : state) {
        RunStatementLine(workload[next].c_str());
        if (++next == workload.size()) {
            next = 0;
            ForgetCommandText();
        }
    }
    ClosePanes(state);
    state.SetLabel(PanesName(panes));
}
BENCHMARK(TypicalStatement)->Arg(Silent)->Arg(Recording);

// "s = x+2*x+2*x..." of exactly length characters; the last factor takes the slack.
std::string StatementOfLength(size_t length)
{
    std::string statement = "s = x";
    while (statement.size() + 4 <= length)
        statement += "+2*x";
    statement.insert(statement.size() - 2, length - statement.size(), '2');
    return statement;
}

void StatementLength(benchmark::State& state)
{
    const std::string statement = StatementOfLength(static_cast<size_t>(state.range(0)));
    OpenPanes(Silent);
    RunLines({"x = 2"});
    for (auto _ : state)
        RunStatementLine(statement.c_str());
    ClosePanes(state);
    state.SetLabel(std::to_string(statement.size()) + " characters");
}
BENCHMARK(StatementLength)->Arg(10)->Arg(50)->Arg(200);

void NestingDepth(benchmark::State& state)
{
    const size_t depth = static_cast<size_t>(state.range(0));
    const std::string statement = "d = " + std::string(depth, '(') + "x" + std::string(depth, ')') + "*2";
    OpenPanes(Silent);
    RunLines({"x = 2"});
    for (auto _ : state)
        RunStatementLine(statement.c_str());
    ClosePanes(state);
    state.SetLabel("depth " + std::to_string(depth));
}
BENCHMARK(NestingDepth)->Arg(1)->Arg(10)->Arg(30);

// The statement reads and sets the newest variable, so both walks go through the table.
void VariableCount(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const Panes panes = static_cast<Panes>(state.range(1));
    std::vector<std::string> setup;
    for (int64_t i = 1; i < count; ++i)
        setup.push_back("v" + std::to_string(i) + " = " + std::to_string(i));
    setup.push_back("last = 0");
    OpenPanes(panes);
    Settings.MaxVar = 1000; // the table then takes 1001 variables
    RunLines(setup);
    if (SetVariable("last", 0) != count - 1)
        state.SkipWithError("the table did not take every variable");
    for (auto _ : state)
        RunStatementLine("last = last + 1");
    ClosePanes(state);
    state.SetLabel(std::to_string(count) + " variables, " + PanesName(panes));
}
BENCHMARK(VariableCount)->ArgsProduct({{3, 100, 1001}, {Silent, Recording}});

const char* const kStatements[] = {
    "r = 2",                           // assignment of a constant
    "area = Pi r^2",                   // implicit multiplication and a power
    "s = sin(30 deg) + sqrt(2)",       // function calls
    "h = (r + 1.5e3) / (area - 7.25)", // parentheses and literals
    "2 area + 3 s",                    // bare expression into ans
    "w = undefined_name + 1",          // an error, its report queued and dispatched
};
constexpr int64_t kStatementCount = std::size(kStatements);
const std::vector<std::string> kMixSetup = {"Pi = 3.141592653589793", "deg = 0.017453292519943295"};

void StatementMix(benchmark::State& state)
{
    const Panes panes = static_cast<Panes>(state.range(0));
    OpenPanes(panes);
    RunLines(kMixSetup);
    for (auto _ : state) {
        for (const char* statement : kStatements)
            RunStatementLine(statement);
        ForgetCommandText();
    }
    ClosePanes(state, kStatementCount);
    state.SetLabel(PanesName(panes));
}
BENCHMARK(StatementMix)->Arg(Silent)->Arg(Recording);

void OneStatement(benchmark::State& state)
{
    const char* statement = kStatements[state.range(0)];
    OpenPanes(Silent);
    RunLines(kMixSetup);
    for (const char* earlier : kStatements)
        RunStatementLine(earlier); // every variable the statement reads exists
    for (auto _ : state)
        RunStatementLine(statement);
    ClosePanes(state);
    state.SetLabel(statement);
}
BENCHMARK(OneStatement)->DenseRange(0, kStatementCount - 1);

// Result values of the workload, printed by the engine's formatter and by snprintf.
std::vector<double> WorkloadValues()
{
    std::vector<double> values;
    for (double v1 = 1.5; values.size() < 4096; v1 += 0.001) {
        double v2 = v1 * 2 + 3 / v1 - v1 * v1;
        values.insert(values.end(), {v2, std::sqrt(v2 * v2 + 1), std::sin(v1) + std::cos(v1) + std::log(v1), v1});
    }
    return values;
}

template <bool Engine>
void PrintNumber(benchmark::State& state)
{
    const std::vector<double> values = WorkloadValues();
    char text[NumberTextSize];
    size_t next = 0;
    for (auto _ : state) {
        if (Engine)
            FormatNumber(values[next], text);
        else
            std::snprintf(text, sizeof text, "%.15g", values[next]);
        benchmark::DoNotOptimize(text);
        if (++next == values.size())
            next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(Engine ? "FormatNumber" : "snprintf %.15g");
}
BENCHMARK(PrintNumber<true>);
BENCHMARK(PrintNumber<false>);

} // namespace

BENCHMARK_MAIN();
