// Arbitrary bytes as a worksheet file, replayed as Open replays it: written to a memory
// file, then read back by ReplayWorksheet on the recording panes. The panes must obey their
// rules and show exactly what typing the lines that the reader's rules take would show: CR
// ends a line of at most 201 characters, the byte after it is skipped, and a NUL before the
// CR, a line without one, or one that starts fewer than 5 bytes before the end stops it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/interpreter.h"
#include "fuzz/pane_checks.h"
#include "shell/worksheet_reader.h"
#include "tests/support/recording_panes.h"

namespace {

constexpr size_t ReadSize = InputBufferSize; // bytes the reader takes at a time
constexpr size_t ShortestLine = 5;            // bytes from a line's start to the end of the file

int MemoryFile = -1;
std::string MemoryFilePath;

struct PaneRecord {
    std::string command;
    std::string variables;
    std::vector<UINT> frameMessages;
    size_t boxes;

    bool operator==(const PaneRecord&) const = default;
};

PaneRecord Recorded()
{
    return {RecordedCommandText, RecordedVariablesText, RecordedFrameMessages, RecordedBoxes.size()};
}

std::vector<std::string> LinesTheReaderTakes(const char* bytes, size_t size)
{
    std::vector<std::string> lines;
    for (size_t offset = 0; offset < size && size - offset >= ShortestLine;) {
        const char* start = bytes + offset;
        const void* cr = std::memchr(start, '\r', std::min(size - offset, ReadSize));
        if (!cr)
            break;
        size_t length = static_cast<size_t>(static_cast<const char*>(cr) - start);
        if (std::memchr(start, '\0', length))
            break;
        lines.emplace_back(start, length);
        offset += length + 2;
    }
    return lines;
}

void WriteMemoryFile(const uint8_t* data, size_t size)
{
    if (ftruncate(MemoryFile, 0) != 0 || pwrite(MemoryFile, data, size, 0) != static_cast<ssize_t>(size))
        Violation("the memory file takes the worksheet", MemoryFilePath);
}

PaneRecord ReplayedFile()
{
    StartRun(1, 100);
    int openError = -1;
    if (!ReplayWorksheet(MemoryFilePath.c_str(), &openError) || openError != 0)
        Violation("a worksheet that exists opens", std::to_string(openError));
    PumpMessages();
    return Recorded();
}

PaneRecord TypedLines(const std::vector<std::string>& lines)
{
    StartRun(1, 100);
    for (const std::string& line : lines) {
        std::memset(InputBuffer, 0, sizeof InputBuffer);
        line.copy(InputBuffer, line.size());
        ProcessInputLine();
    }
    PumpMessages();
    return Recorded();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MemoryFile = memfd_create("worksheet", MFD_CLOEXEC);
    if (MemoryFile < 0)
        Violation("a memory file can be made", "memfd_create");
    MemoryFilePath = "/proc/self/fd/" + std::to_string(MemoryFile);
    CreateRecordingPanes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteMemoryFile(data, size);
    std::vector<std::string> lines = LinesTheReaderTakes(reinterpret_cast<const char*>(data), size);
    PaneRecord typed = TypedLines(lines);
    PaneRecord replayed = ReplayedFile();
    if (replayed != typed)
        Violation("a replay shows what typing the lines it takes shows",
                  std::to_string(lines.size()) + " lines typed:\n" + typed.command + "\n" + typed.variables);

    size_t longestLine = 0;
    for (const std::string& line : lines)
        longestLine = std::max(longestLine, line.size());
    CheckCommandPane(longestLine);
    CheckPanesAgree();
    CheckVariablesPane();
    return 0;
}
