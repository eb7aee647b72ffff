// Opening worksheets in the desktop program, as File Open does once its dialog is done:
// the whole replay through the engine into both panes, the queued reports, and both panes
// painted, on whichever display Qt has (offscreen, or an X server). Worksheets of the
// workload that bench/compare.sh runs, by length, and one of distinct variables that all
// stay in the Variables pane. The peak resident size of the process is reported beside
// the time: run one case a process (bench/open.sh does) to read it per case.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "bench/pane_paints.h"
#include "engine/front_end.h"
#include "platform/core/instances.h"
#include "platform/qt/application.h"
#include "shell/desktop.h"
#include "shell/worksheet.h"

namespace {

namespace fs = std::filesystem;

// Written straight to the file, so that a long worksheet's text adds nothing to the peak.
using SheetWriter = void (*)(std::ostream& out, int64_t lines);

// The statements of compare.sh: v1 = 1.5, then four statements in turn.
void WriteWorkloadSheet(std::ostream& out, int64_t lines)
{
    const char* cycle[] = {"v2 = v1*2 + 3/v1 - v1^2", "v3 = sqrt(v2*v2+1)", "v4 = sin(v1)+cos(v1)+ln(v1)",
                           "v1 = v1+0.001"};
    out << "v1 = 1.5\r\n";
    for (int64_t i = 1; i < lines; ++i)
        out << cycle[(i - 1) % 4] << "\r\n";
}

void WriteDistinctVariablesSheet(std::ostream& out, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        out << "v" << i << " = " << i << "/7\r\n";
}

// The program as WinMain starts it, left running between iterations.
void StartProgram()
{
    static bool started = false;
    if (started)
        return;
    Instance = CurrentInstance();
    InitInstance(nullptr, "", SW_SHOWNORMAL);
    PumpUntilIdle();
    started = true;
}

void OpenSheet(benchmark::State& state, SheetWriter write, WORD maxVar)
{
    StartProgram();
    Settings.MaxVar = maxVar;
    fs::path file = fs::temp_directory_path() / ("orlimo-open-bench-" + std::to_string(getpid()) + ".olm");
    {
        std::ofstream out(file, std::ios::binary);
        write(out, state.range(0));
    }
    PaintCounter command, variables;
    LogViewport(CommandPane)->installEventFilter(&command);
    LogViewport(VariablesPane)->installEventFilter(&variables);
    for (auto _ : state) {
        std::strcpy(FileName, file.c_str());
        command.paints = variables.paints = 0;
        OpenWorksheet();
        // A long replay paints its progress: a log that is held again since (updates off
        // until the program waits) is painted once more, with what the replay left.
        command.ForgetPaintsWhileHeld(LogViewport(CommandPane));
        variables.ForgetPaintsWhileHeld(LogViewport(VariablesPane));
        while (command.paints == 0 || variables.paints == 0)
            PumpUntilIdle();
    }
    fs::remove(file);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenWorkload(benchmark::State& state)
{
    OpenSheet(state, WriteWorkloadSheet, 100);
}

void BM_OpenDistinctVariables(benchmark::State& state)
{
    OpenSheet(state, WriteDistinctVariablesSheet, 1000);
}

BENCHMARK(BM_OpenWorkload)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDistinctVariables)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The program's recovery file goes into a folder of the run's own, never the user's.
    std::string state = (fs::temp_directory_path() / "orlimo-open-bench-XXXXXX").string();
    if (!mkdtemp(state.data()) || !InitPresentation(argc, argv))
        return 1;
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndPresentation();
    fs::remove_all(state);
    return 0;
}
