// Long runs: memory stays flat however many lines orlimo-cli reads, from standard input or
// from a worksheet. The lines are a few variables updated in a cycle, as in the benchmark
// workload; the typed ones mix in failing statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace {

const std::vector<std::string> kBenchmarkCycle = {
    "v2 = v1*2 + 3/v1 - v1^2",
    "v3 = sqrt(v2*v2+1)",
    "v4 = sin(v1)+cos(v1)+ln(v1)",
    "v1 = v1+0.001",
};

const std::vector<std::string> kCycleWithErrors = {
    "v2 = v1*2 + 3/v1 - v1^2",
    "v3 = sqrt(v2*v2+1)",
    "v5 = v1/0",
    "v4 = sin(v1)+cos(v1)+ln(v1)",
    "v6 = ln(-v1) + w",
    "v1 = v1+0.001",
    "v7 = (v1",
};

// "v1 = 1.5", then the cycle until there are `count` lines, each ending in lineEnd.
std::string GeneratedLines(const std::vector<std::string>& cycle, size_t count, const std::string& lineEnd)
{
    std::string text = "v1 = 1.5" + lineEnd;
    for (size_t line = 1; line < count; ++line)
        text += cycle[(line - 1) % cycle.size()] + lineEnd;
    return text;
}

enum class Source { StandardInput, Worksheet };

struct LoadCase {
    const char* name;
    Source source;
    const std::vector<std::string>* cycle;
};

// A worksheet's reports are held until the whole file has run, so its memory grows with
// its failing lines by design: the lines with errors are typed only.
const LoadCase kLoadCases[] = {
    {"StandardInput", Source::StandardInput, &kBenchmarkCycle},
    {"Worksheet", Source::Worksheet, &kBenchmarkCycle},
    {"StandardInputWithErrors", Source::StandardInput, &kCycleWithErrors},
};

// The sanitizer's quarantine keeps freed blocks for a while, which would count as the
// program's own memory.
void KeepFreedMemoryOutOfThePeak(CliFolder& folder)
{
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    folder.AddEnvironment(std::string("ASAN_OPTIONS=") + (options ? options : "") +
                          ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
#else
    (void)folder;
#endif
}

long PeakKilobytesFor(const LoadCase& c, size_t lines)
{
    CliFolder folder;
    KeepFreedMemoryOutOfThePeak(folder);
    CliRun run;
    if (c.source == Source::StandardInput) {
        run = folder.RunMeasured({}, GeneratedLines(*c.cycle, lines, "\n"));
    } else {
        WriteFile(folder.Work("load.olm"), GeneratedLines(*c.cycle, lines, "\r\n"));
        run = folder.RunMeasured({folder.Work("load.olm")}, "");
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Every line prints exactly one line, its result or its report: all of them ran.
    EXPECT_EQ(static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')), lines);
    EXPECT_GT(run.peakKilobytes, 0);
    return run.peakKilobytes;
}

TEST(Load, PeakMemoryForATenfoldLongerRunStaysWithinTenPercent)
{
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        long shorter = PeakKilobytesFor(c, 10'000);
        long longer = PeakKilobytesFor(c, 100'000);
        std::string name = c.name;
        RecordProperty(name + "PeakKilobytes10000Lines", std::to_string(shorter));
        RecordProperty(name + "PeakKilobytes100000Lines", std::to_string(longer));
        std::cout << c.name << ": peak resident size " << shorter << " KB for 10,000 lines, " << longer
                  << " KB for 100,000 lines\n";
        EXPECT_LE(std::abs(longer - shorter) * 10, shorter);
    }
}

} // namespace
