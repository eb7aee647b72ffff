// Typing a line into the desktop program as a person does: the keys through the program's
// queue, Enter, the line run and both panes painted, beside a Variables pane of 3, 100 or
// 1,000 variables. Lines with the recovery file kept after them (the program's own hook)
// take turns with lines without it (the hook left empty: the typing of the program before
// it kept one): the process's CPU time per line, the median of each, and keep_us the
// keeping's own. "keys" 0 puts the line into the input line at once and times Enter alone;
// "pause_ms" 50 waits between lines, untimed, as a person does, so that each line finds
// the caches cold. Also the recovery file's replace alone, flushed to the disk or not.
// bench/typing.sh runs it.
#include <benchmark/benchmark.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench/pane_paints.h"
#include "engine/front_end.h"
#include "panes/pane_window.h"
#include "platform/core/instances.h"
#include "platform/core/safe_replace.h"
#include "platform/qt/application.h"
#include "platform/qt/peers.h"
#include "shell/desktop.h"
#include "shell/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr char TypedLine[] = "v1 = v1 + 0.001";

std::string StateFolder;

std::string VariablesSheet(int64_t count)
{
    std::string text;
    for (int64_t i = 0; i < count; ++i)
        text += "v" + std::to_string(i) + " = " + std::to_string(i) + "/7\r\n";
    return text;
}

// The program as WinMain starts it, its Variables pane holding `count` variables.
void StartProgramWith(int64_t count)
{
    static bool started = false;
    if (!started) {
        Instance = CurrentInstance();
        InitInstance(nullptr, "", SW_SHOWNORMAL);
        started = true;
    }
    Settings.MaxVar = 1000;
    std::string sheet = StateFolder + "/variables.olm";
    std::ofstream(sheet, std::ios::binary) << VariablesSheet(count);
    std::strcpy(FileName, sheet.c_str());
    OpenWorksheet();
    PumpUntilIdle();
}

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double KeepSeconds = 0;
void (*ProgramHook)(const char* line) = nullptr; // what the program keeps after a typed line

void TimedKeep(const char* line)
{
    double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
    ProgramHook(line);
    KeepSeconds += Seconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

// 0 for none: the run that finds the number of iterations may have a single line.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Lines with and without the keeping take turns, so that both meet the same machine:
// the process's CPU time of each line, the median of each kind.
void BM_TypedLine(benchmark::State& state)
{
    StartProgramWith(state.range(0));
    bool byKeys = state.range(1) != 0;
    auto pause = static_cast<useconds_t>(state.range(2) * 1000);
    QWidget* input = WidgetOf(InputLineOf(CommandPane));
    PaintCounter command, variables;
    LogViewport(CommandPane)->installEventFilter(&command);
    LogViewport(VariablesPane)->installEventFilter(&variables);
    // The Command pane full first, trimmed as it is in a long session.
    for (int line = 0; line < Settings.MaxOut; ++line) {
        SendMessage(InputLineOf(CommandPane), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TypedLine));
        QTest::keyClick(input, Qt::Key_Return);
        PumpUntilIdle();
    }
    std::vector<double> lineSeconds[2];
    KeepSeconds = 0;
    bool keeping = false;
    ProgramHook = TypedLineHook;
    for (auto _ : state) {
        if (pause) {
            state.PauseTiming();
            usleep(pause);
            state.ResumeTiming();
        }
        keeping = !keeping;
        TypedLineHook = keeping ? TimedKeep : nullptr;
        double start = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (byKeys)
            QTest::keyClicks(input, TypedLine);
        else
            SendMessage(InputLineOf(CommandPane), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TypedLine));
        command.paints = variables.paints = 0;
        QTest::keyClick(input, Qt::Key_Return);
        while (command.paints == 0 || variables.paints == 0)
            PumpUntilIdle();
        lineSeconds[keeping].push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - start);
    }
    TypedLineHook = ProgramHook;
    state.counters["without_us"] = Median(lineSeconds[0]) * 1e6;
    state.counters["with_us"] = Median(lineSeconds[1]) * 1e6;
    state.counters["keep_us"] = KeepSeconds * 1e6 / static_cast<double>(std::max<size_t>(lineSeconds[1].size(), 1));
}

// As the program keeps its recovery file: the next number's file, then the one before
// removed; or, "in place" 1, one name replaced each time. Flushed to the disk or not.
void BM_ReplaceRecoveryFile(benchmark::State& state)
{
    std::string content = VariablesSheet(state.range(0)) + '\0' + "Orlimo" + '\0' + '\0' + '\0';
    Outlives outlives = state.range(1) ? Outlives::Machine : Outlives::Program;
    bool inPlace = state.range(2) != 0;
    auto path = [](int64_t number) { return StateFolder + "/replace." + std::to_string(number) + ".recovery"; };
    int64_t number = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReplaceFileSafely(path(inPlace ? 0 : number + 1).c_str(), content, outlives));
        if (!inPlace) {
            fs::remove(path(number));
            ++number;
        }
    }
    fs::remove(path(inPlace ? 0 : number));
}

BENCHMARK(BM_TypedLine)
    ->ArgNames({"variables", "keys", "pause_ms"})
    ->ArgsProduct({{3, 100, 1000}, {0, 1}, {0, 50}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceRecoveryFile)
    ->ArgNames({"variables", "fsync", "in_place"})
    ->ArgsProduct({{3, 1000}, {0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The program's files go into a folder of the run's own, never the user's.
    StateFolder = (fs::temp_directory_path() / "orlimo-typing-bench-XXXXXX").string();
    if (!mkdtemp(StateFolder.data()) || !InitPresentation(argc, argv))
        return 1;
    setenv("XDG_STATE_HOME", StateFolder.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndPresentation();
    fs::remove_all(StateFolder);
    return 0;
}
