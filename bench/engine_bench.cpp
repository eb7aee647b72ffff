// The engine's speed on typed lines: ProcessInputLine on the recording panes, with the
// queued reports dispatched after each line as the message loop would. Reported per
// statement; the mix as a whole and each of its statements alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>

#include "engine/interpreter.h"
#include "tests/support/recording_panes.h"

namespace {

const char* const kStatements[] = {
    "r = 2",                          // assignment of a constant
    "area = Pi r^2",                  // implicit multiplication and a power
    "s = sin(30 deg) + sqrt(2)",      // function calls
    "h = (r + 1.5e3) / (area - 7.25)", // parentheses and literals
    "2 area + 3 s",                   // bare expression into ans
    "w = undefined_name + 1",         // an error, its report queued and dispatched
};
constexpr size_t kStatementCount = std::size(kStatements);

void PrepareEngine()
{
    CreateRecordingPanes();
    RunLine("Pi = 3.141592653589793");
    RunLine("deg = 0.017453292519943295");
}

void RunStatementLine(const char* statement)
{
    std::strncpy(InputBuffer, statement, InputBufferSize - 1);
    ProcessInputLine();
    PumpMessages();
}

// The Command pane's record only grows; emptying it keeps every round alike.
void ForgetCommandText() { RecordedCommandText.clear(); }

void StatementMix(benchmark::State& state)
{
    PrepareEngine();
    for (auto _ : state) {
        for (const char* statement : kStatements)
            RunStatementLine(statement);
        ForgetCommandText();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kStatementCount));
    DestroyRecordingPanes();
}
BENCHMARK(StatementMix);

void OneStatement(benchmark::State& state)
{
    const char* statement = kStatements[state.range(0)];
    PrepareEngine();
    for (const char* earlier : kStatements)
        RunStatementLine(earlier); // every variable the statement reads exists
    for (auto _ : state) {
        RunStatementLine(statement);
        ForgetCommandText();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(statement);
    DestroyRecordingPanes();
}
BENCHMARK(OneStatement)->DenseRange(0, static_cast<int>(kStatementCount) - 1);

} // namespace

BENCHMARK_MAIN();
